#pragma once

// The program's user interface for the services (Ui.h): boxes, notices and
// the busy cursor with Qt Widgets.

#include "Ui.h"

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

namespace plat {

class AlertWindow;

// Shows boxes with Qt Widgets; a box whose text is already open is not opened
// twice. One alert window serves every notice.
class QtUi final : public Ui
{
public:
    ~QtUi() override;

    void ShowMessageBox(const QString &AText, MessageKind AKind, QWidget *AOwner) override;
    void ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture) override;
    void TerminateApplication() override;
    void BeginBusyCursor() override;
    void EndBusyCursor() override;

    // The alert window once a notice was shown, else null.
    AlertWindow *Alert() const;

private:
    QList<QString> FOpenTexts;
    QPointer<QWidget> FAlert;
};

} // namespace plat
