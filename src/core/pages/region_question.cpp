/*
 * Puts the region question to the planner in a modal message box with two extra buttons and
 * Cancel. For a folder choice it then opens Qt's directory dialog, starting in the home folder.
 */
#include "core/pages/region_question.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace forecast::pages {

RegionAsker::Answer RegionQuestion::AskForRegion(const std::filesystem::path& demoFolder) {
  QMessageBox box(QMessageBox::Question, "VORAN",
                  "No region was given.\n\nChoose the folder of a region (the folder that holds its VORAN_SYS "
                  "folder), or open the demo region in " +
                      QString::fromStdString(demoFolder.string()) + ".",
                  QMessageBox::NoButton, parent_);
  QPushButton* choose = box.addButton("Choose region folder...", QMessageBox::AcceptRole);
  QPushButton* demo = box.addButton("Open demo region", QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(choose);
  box.exec();
  // Any button other than the two extra ones, such as Cancel, gives Answer::Cancel.
  if (box.clickedButton() == choose) return Answer::ChooseFolder;
  if (box.clickedButton() == demo) return Answer::OpenDemo;
  return Answer::Cancel;
}

std::filesystem::path RegionQuestion::ChooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(parent_, "Region folder", QDir::homePath());
  // A cancelled dialog returns an empty QString, which becomes the empty path that
  // ChooseStartRegion treats as cancelled.
  return folder.toStdString();
}

}  // namespace forecast::pages
