#pragma once
// Whether the program has a display, and drawing without one.

namespace forecast {

// The toolkit ends the process when it finds no display; the wizard says instead what works without one.
bool HasDisplay();

// Pictures and PDF pages are drawn offscreen when there is no display.
void DrawOffscreenWithoutDisplay();

}  // namespace forecast
