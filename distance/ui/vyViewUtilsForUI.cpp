/*
 * Reads the text of an entry widget by trying the supported Qt classes in turn; a null widget
 * fails every cast and gives an empty string.
 */
#include "vyViewUtilsForUI.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

QString TvyViewUtilsForUI::GetEditingText(const QWidget *AEdit)
{
    if (const auto *lineEdit = qobject_cast<const QLineEdit *>(AEdit))
        return lineEdit->text();
    // The current text of a fixed-choice combo box was picked, not typed, so it counts as empty.
    if (const auto *comboBox = qobject_cast<const QComboBox *>(AEdit))
        return comboBox->isEditable() ? comboBox->currentText() : QString();
    if (const auto *spinBox = qobject_cast<const QAbstractSpinBox *>(AEdit))
        return spinBox->text();
    return {};
}
