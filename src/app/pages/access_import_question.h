#pragma once

#include "platform/messages.h"

#include <filesystem>

class QWidget;

namespace forecast::pages {

// The wizard's first question on a region that still holds Access databases:
// it names them, says where the originals are kept and imports on Yes, with
// the busy notice while it works. True when the wizard may start (no Access
// database, or all brought over); false on No or a failed import, with the
// region unchanged.
bool OfferAccessImport(const std::filesystem::path& appFolder, QWidget* parent, platform::MessageSink& messages);

// The question's text for these files.
std::string AccessImportQuestion(const std::vector<std::filesystem::path>& files);

}  // namespace forecast::pages
