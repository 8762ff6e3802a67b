/*
 * Lays a review document out on printed sheets as text. Sheets owns the cursor: it scales the
 * painter to points, draws each sheet's header and footer, and starts a new sheet when a block
 * will not fit. PaintReviewDocument starts every document page on a fresh sheet and hands each
 * block to a drawer chosen by its kind. Each drawer first asks Sheets for room, then draws at the
 * cursor and moves it down.
 */
#include "results/pages/review_document_painter.h"

#include "wizard/pages/page.h"
#include "results/pages/change_chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace forecast::pages {

namespace {

// Sizes in points: the painter is scaled so that one unit is one point.
constexpr double kHeaderHeight = 30;
constexpr double kFooterHeight = 18;
constexpr double kGap = 8;
const QColor kInk("#222222");
const QColor kBlue("#1f3a5f");
const QColor kRed(192, 0, 0);
const QColor kGrey("#666666");

QFont Font(int points, bool bold = false) {
  QFont font("DejaVu Sans");
  font.setStyleHint(QFont::SansSerif);
  // Pixel sizes under a painter scaled to points are point sizes on paper.
  font.setPixelSize(points);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// One sheet after another, with a cursor that runs down the sheet.
class Sheets {
 public:
  Sheets(QPainter& painter, QPagedPaintDevice& device, const results::ReviewDocument& document)
      : painter_(painter), device_(device), document_(document) {
    // The paint rectangle is taken in points, so width_ and bottom_ match the scaled painter, and
    // bottom_ keeps the 18-point footer free.
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    width_ = area.width();
    bottom_ = area.height() - kFooterHeight;
    // Gives device pixels per point: a 300 dpi printer gives 300 / 72 ≈ 4.17. The scale lasts
    // until PaintReviewDocument restores the painter.
    painter_.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
  }

  double Width() const { return width_; }
  // Returned by reference so the drawers move the cursor themselves.
  double& Y() { return y_; }

  // A fresh sheet for a page of the document.
  void StartPage(const results::DocumentPage& page) {
    // The device already holds a first sheet, so only later pages ask for a new one.
    if (sheets_ > 0) device_.newPage();
    ++sheets_;
    page_ = &page;
    continued_ = false;
    Decorate();
  }

  // Room for a block of this height: a new sheet of the same page when it is not left.
  // A block taller than a whole sheet starts at the top of one and is cut at its foot.
  bool Room(double height) {
    // Returns true only when a new sheet was begun, so callers can repeat a heading. When y_ is
    // within half a point of the header's foot the sheet is already fresh, so a block taller than
    // a sheet is drawn there anyway.
    if (y_ + height <= bottom_ || y_ <= kHeaderHeight + 0.5) return false;
    device_.newPage();
    ++sheets_;
    continued_ = true;
    Decorate();
    return true;
  }

  QPainter& Painter() { return painter_; }

 private:
  // Reads page_, so StartPage must come before any Room. Draws the title and subject in
  // overlapping boxes, a rule at 20 points, and the page's pageOf text in the footer, with ",
  // continued" added after a page's first sheet. It then puts the cursor under the 30-point
  // header.
  void Decorate() {
    painter_.setPen(kBlue);
    painter_.setFont(Font(11, true));
    painter_.drawText(QRectF(0, 0, width_ * 0.45, 16), Qt::AlignLeft | Qt::AlignVCenter, Q(document_.title));
    painter_.setFont(Font(9));
    painter_.setPen(kInk);
    painter_.drawText(QRectF(width_ * 0.3, 0, width_ * 0.7, 16), Qt::AlignRight | Qt::AlignVCenter,
                      Q(results::DocumentSubject(document_)));
    painter_.setPen(QPen(QColor("#9aa5b1"), 0.6));
    painter_.drawLine(QPointF(0, 20), QPointF(width_, 20));
    painter_.setPen(QColor("#555555"));
    painter_.setFont(Font(9));
    const QString pageOf = Q(page_->pageOf) + (continued_ ? ", continued" : "");
    painter_.drawText(QRectF(0, bottom_ + 4, width_, kFooterHeight - 4), Qt::AlignRight | Qt::AlignBottom, pageOf);
    y_ = kHeaderHeight;
  }

  QPainter& painter_;
  QPagedPaintDevice& device_;
  const results::ReviewDocument& document_;
  const results::DocumentPage* page_ = nullptr;
  double width_ = 0, bottom_ = 0, y_ = 0;
  int sheets_ = 0;
  bool continued_ = false;
};

double TextHeight(const QFont& font, double width, const QString& text) {
  // The 10000-point box only bounds the wrap; the height of the wrapped text is the result.
  return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

void Paragraph(Sheets& sheets, const QString& text, const QFont& font, const QColor& colour, double indent = 0) {
  const double width = sheets.Width() - indent;
  const double height = TextHeight(font, width, text);
  sheets.Room(height);
  QPainter& painter = sheets.Painter();
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(QRectF(indent, sheets.Y(), width, height), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
  sheets.Y() += height;
}

// Categories across, as the first page shows them: a row of names over a row of numbers.
void CategoriesAcross(Sheets& sheets, const results::DocumentBlock& block) {
  const QFont head = Font(10, true);
  const QFont figure = Font(10);
  const double labelWidth = 150;
  // Eight cells fit beside the 150-point label column, each at most 95 wide: a 700-point sheet
  // gives (700 − 150) / 8 = 68.75.
  const double cell = std::min(95.0, (sheets.Width() - labelWidth) / 8);
  const double line = 16;
  // The caption, name and value lines plus the gap are reserved together, so the block stays on
  // one sheet.
  sheets.Room(3 * line + kGap);
  QPainter& painter = sheets.Painter();
  const double top = sheets.Y();
  painter.setFont(Font(11, true));
  painter.setPen(kBlue);
  painter.drawText(QRectF(labelWidth, top, cell * static_cast<double>(block.rows.size()), line), Qt::AlignCenter, Q(block.text));
  for (size_t i = 0; i < block.rows.size(); ++i) {
    const results::DocumentRow& row = block.rows[i];
    const QRectF name(labelWidth + cell * static_cast<double>(i), top + line, cell - 4, line);
    painter.fillRect(name, QColor("#eef2f7"));
    painter.setFont(head);
    painter.setPen(kInk);
    painter.drawText(name, Qt::AlignCenter, Q(row.label));
    const QRectF value = name.translated(0, line + 2);
    painter.setPen(QPen(QColor("#c5ccd6"), 0.5));
    painter.drawRect(value);
    painter.setFont(figure);
    painter.setPen(row.flagged ? kRed : kInk);
    painter.drawText(value.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                     row.note.empty() ? Q(row.value) : "(" + Q(row.note) + ")");
  }
  sheets.Y() = top + 3 * line + kGap;
}

// Rows of a label and its figure, as the second and third pages show them.
void FigureRows(Sheets& sheets, const results::DocumentBlock& block) {
  const QFont font = Font(10);
  const double line = 17;
  // The label column is half the sheet, at most 360 points. The range column starts 40 past the
  // 130-point value box, so with 360 it begins at 530.
  const double labelWidth = std::min(360.0, sheets.Width() * 0.5);
  const double valueWidth = 130;
  const double rangeLeft = labelWidth + valueWidth + 40;
  if (!block.text.empty()) {
    sheets.Room(line + 4);
    Paragraph(sheets, Q(block.text), Font(12), kBlue);
    sheets.Y() += 2;
  }
  QPainter& painter = sheets.Painter();
  if (!block.columns.empty()) {
    sheets.Room(line);
    painter.setFont(Font(10, true));
    painter.setPen(kBlue);
    // The first heading's box reaches 40 points left of the value box, so a longer heading still
    // ends at the box's right edge.
    painter.drawText(QRectF(labelWidth - 40, sheets.Y(), valueWidth + 40, line), Qt::AlignRight | Qt::AlignVCenter,
                     Q(block.columns[0]));
    if (block.columns.size() > 1) {
      painter.drawText(QRectF(rangeLeft, sheets.Y(), 160, line), Qt::AlignCenter, Q(block.columns[1]));
    }
    sheets.Y() += line;
  }
  for (const results::DocumentRow& row : block.rows) {
    sheets.Room(line + 2);
    const double top = sheets.Y();
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QRectF(0, top, labelWidth - 8, line), Qt::AlignLeft | Qt::AlignVCenter, Q(row.label));
    const QRectF value(labelWidth, top, valueWidth, line);
    painter.setPen(QPen(QColor("#c5ccd6"), 0.5));
    painter.drawRect(value);
    painter.setPen(row.flagged ? kRed : kInk);
    painter.drawText(value.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                     row.note.empty() ? Q(row.value) : "(" + Q(row.note) + ")");
    painter.setPen(kInk);
    if (!row.unit.empty()) painter.drawText(QRectF(labelWidth + valueWidth + 4, top, 30, line), Qt::AlignLeft | Qt::AlignVCenter, Q(row.unit));
    if (!row.range.empty()) painter.drawText(QRectF(rangeLeft, top, 160, line), Qt::AlignCenter, Q(row.range));
    sheets.Y() += line + 3;
  }
  // Each row advanced 3 beyond its line, so taking 3 back leaves exactly kGap under the last row.
  sheets.Y() += kGap - 3;
}

void Chart(Sheets& sheets, const results::DocumentBlock& block) {
  std::vector<ChangeChart::Bar> bars;
  for (const results::DocumentBar& bar : block.bars) bars.push_back({Q(bar.label), bar.value, bar.flagged});
  // Drawn as on screen, at three quarters of the screen's size.
  constexpr double kScale = 0.75;
  // Dividing by the scale makes the chart, once drawn at 0.75, as wide as the sheet allows up to
  // 560 points: a 700-point sheet draws 746.7 units that land on 560.
  const double width = std::min(560.0, sheets.Width()) / kScale;
  // Five bars give 44 + 100 = 144 units, which is 108 points on paper; DrawChangeChart then makes
  // rows of (144 − 24) / 5 = 24.
  const double height = 44 + 20.0 * static_cast<double>(bars.size());
  sheets.Room(height * kScale + kGap);
  QPainter& painter = sheets.Painter();
  painter.save();
  painter.translate(0, sheets.Y());
  painter.scale(kScale, kScale);
  painter.setFont(Font(11));
  DrawChangeChart(painter, QRectF(0, 0, width, height), bars);
  painter.restore();
  sheets.Y() += height * kScale + kGap;
}

// A list runs on over as many sheets as it needs, its heading repeated on each.
void List(Sheets& sheets, const results::DocumentBlock& block) {
  const QFont heading = Font(10, true);
  const QFont item = Font(9);
  const QString title = Q(block.text);
  // The heading reserves 14 points beyond its own height, so some of the list fits under it on the
  // same sheet.
  sheets.Room(TextHeight(heading, sheets.Width(), title) + 14);
  Paragraph(sheets, title, heading, kInk);
  sheets.Y() += 2;
  const QColor colour = block.warnings ? QColor(look::kWarning) : kInk;
  // An empty list still prints its heading, followed by a grey, indented "(none)".
  if (block.items.empty()) Paragraph(sheets, "(none)", item, kGrey, 12);
  for (const std::string& text : block.items) {
    const QString line = Q(text);
    const double height = TextHeight(item, sheets.Width() - 12, line);
    // When an item needs a new sheet, the heading is repeated with " (continued)". Paragraph's own
    // Room call then finds space and does not break again.
    if (sheets.Room(height + 1)) {
      Paragraph(sheets, title + " (continued)", heading, kInk);
      sheets.Y() += 2;
    }
    Paragraph(sheets, line, item, colour, 12);
    sheets.Y() += 1;
  }
  sheets.Y() += kGap;
}

}  // namespace

void PaintReviewDocument(QPainter& painter, QPagedPaintDevice& device, const results::ReviewDocument& document) {
  // This save pairs with the restore at the end, which undoes the scale Sheets applies in its
  // constructor.
  painter.save();
  Sheets sheets(painter, device, document);
  for (const results::DocumentPage& page : document.pages) {
    sheets.StartPage(page);
    for (const results::DocumentBlock& block : page.blocks) {
      using Kind = results::DocumentBlock::Kind;
      // Subtitles and paragraphs add 4 points after themselves and the periods line adds kGap; the
      // other drawers add their own space.
      switch (block.kind) {
        case Kind::Subtitle:
          Paragraph(sheets, Q(block.text), Font(13), kBlue);
          sheets.Y() += 4;
          break;
        case Kind::Paragraph:
          Paragraph(sheets, Q(block.text), Font(10), kInk);
          sheets.Y() += 4;
          break;
        case Kind::Periods:
          Paragraph(sheets, "Forecast Time Periods   " + Q(block.text), Font(12, true), kBlue);
          sheets.Y() += kGap;
          break;
        case Kind::Rows:
          if (block.across) {
            CategoriesAcross(sheets, block);
          } else {
            FigureRows(sheets, block);
          }
          break;
        case Kind::Chart:
          Chart(sheets, block);
          break;
        case Kind::List:
          List(sheets, block);
          break;
      }
    }
  }
  painter.restore();
}

}  // namespace forecast::pages
