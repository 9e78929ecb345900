// The program's modal message boxes: its title as caption, the warning icon when OK is the only
// answer and the question icon when the box asks yes or no.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

namespace plimo {

// "Plimo 블로그 백업 프로그램": the caption of every box.
QString ApplicationTitle();

// Runs the dialog modally, placed over the middle of the owner's window when that is shown.
int ExecCentredOver(QDialog& dialog, QWidget* owner);

void ShowWarningBox(QWidget* owner, const QString& text);

// True for Yes.
bool AskQuestionBox(QWidget* owner, const QString& question);

}  // namespace plimo
