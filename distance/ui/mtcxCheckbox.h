/*
 * Declares a check box that passes its mouse events to a hint link.
 */
#pragma once

// The program's check box, transparent, with the form's hover hint.

#include "mtcxPersistentType.h"

#include <QCheckBox>

// Despite its name, this belongs to the check box below; the form reaches the link through
// PropertiesForMT.
struct TmtPropertiesmtcxComboBox
{
    TmtToolTipsLink ToolTip;
};

class TmtcxCheckbox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TmtcxCheckbox(const QString &ACaption = QString(), QWidget *AParent = nullptr);

    TmtPropertiesmtcxComboBox &PropertiesForMT() { return FPropertiesForMT; }

protected:
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;

private:
    TmtPropertiesmtcxComboBox FPropertiesForMT;
};
