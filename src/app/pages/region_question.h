#pragma once

#include "app/start_region.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace forecast::pages {

// Asks in the program's message box which region to open, and lets the
// planner pick its folder.
class RegionQuestion : public RegionAsker {
 public:
  explicit RegionQuestion(QWidget* parent = nullptr) : parent_(parent) {}
  Answer AskForRegion(const std::filesystem::path& demoFolder) override;
  std::filesystem::path ChooseFolder() override;

 private:
  QWidget* parent_;
};

// The question and its answers, in the order of RegionAsker::Answer.
QString RegionQuestionText(const std::filesystem::path& demoFolder);
QStringList RegionQuestionAnswers();

}  // namespace forecast::pages
