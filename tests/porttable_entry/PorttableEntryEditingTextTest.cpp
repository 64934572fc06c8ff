// The text being typed in an editor, which the port entry reads before the
// editor takes it over.

#include "vyViewUtilsForUI.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

// Text counts as being typed only where the user can type. The fixed combo box gives nothing
// although an item is chosen, and a label or null gives an empty string as well, so the caller can
// pass whatever has the focus.
TEST(PorttableEntryEditingText, OfEditorsAndOtherControls)
{
    QLineEdit line;
    line.setText(QStringLiteral("Rotter"));
    QComboBox editable;
    editable.setEditable(true);
    editable.setEditText(QStringLiteral("Ham"));
    QComboBox fixed;
    fixed.addItem(QStringLiteral("Chosen"));
    // A spin box holds a number, but what comes back is the text of its field.
    QSpinBox spin;
    spin.setValue(42);
    QLabel label(QStringLiteral("Label"));
    EXPECT_EQ(TvyViewUtilsForUI::GetEditingText(&line), QStringLiteral("Rotter"));
    EXPECT_EQ(TvyViewUtilsForUI::GetEditingText(&editable), QStringLiteral("Ham"));
    EXPECT_TRUE(TvyViewUtilsForUI::GetEditingText(&fixed).isEmpty());
    EXPECT_EQ(TvyViewUtilsForUI::GetEditingText(&spin), QStringLiteral("42"));
    EXPECT_TRUE(TvyViewUtilsForUI::GetEditingText(&label).isEmpty());
    EXPECT_TRUE(TvyViewUtilsForUI::GetEditingText(nullptr).isEmpty());
}
