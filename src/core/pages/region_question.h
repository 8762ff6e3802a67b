#pragma once

#include "core/start_region.h"

class QWidget;

namespace forecast::pages {

// Asks with a message box which region to open and lets the planner pick its folder.
class RegionQuestion : public RegionAsker {
 public:
  explicit RegionQuestion(QWidget* parent = nullptr) : parent_(parent) {}
  Answer AskForRegion(const std::filesystem::path& demoFolder) override;
  std::filesystem::path ChooseFolder() override;

 private:
  QWidget* parent_;
};

}  // namespace forecast::pages
