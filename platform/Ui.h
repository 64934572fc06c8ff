#pragma once

// The user-interface calls that services make (message boxes, the terminate
// request) go through one interface, so that services run without widgets:
// the program installs the Qt implementation (widgets/QtUi.h), headless tests
// a recording one.

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class QWidget;

namespace plat {

// The kinds of the one-button message box, numbered as the callers store them.
enum class MessageKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, None = 4 };

class Ui
{
public:
    virtual ~Ui() = default;

    // Shows a modal one-button box; AOwner may be null (the active window is used).
    virtual void ShowMessageBox(const QString &AText, MessageKind AKind, QWidget *AOwner) = 0;
    // Shows a notice that asks for nothing and goes away by itself (the
    // alert window, AlertWindow.h); "\r\n" in AText breaks the line.
    virtual void ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture) = 0;
    // Asks the application to end once control returns to its event loop.
    virtual void TerminateApplication() = 0;
    // The hourglass while a service blocks the user-interface thread; the
    // calls nest, and every begin is matched by an end (BusyCursor below).
    virtual void BeginBusyCursor() = 0;
    virtual void EndBusyCursor() = 0;

    // The installed implementation. Using it before one is installed is a
    // programming error and throws std::logic_error.
    static Ui &Instance();
    static void Install(std::unique_ptr<Ui> AUi);
};

// The busy cursor of the installed user interface for the life of the object.
class BusyCursor
{
public:
    BusyCursor() : FUi(Ui::Instance()) { FUi.BeginBusyCursor(); }
    ~BusyCursor() { FUi.EndBusyCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    Ui &FUi;
};

// Keeps what would have been shown, for tests and headless runs.
class RecordingUi final : public Ui
{
public:
    struct Message
    {
        QString Text;
        MessageKind Kind;
    };
    struct Alert
    {
        QString Caption;
        QString Text;
    };

    void ShowMessageBox(const QString &AText, MessageKind AKind, QWidget *AOwner) override;
    void ShowAlert(const QString &ACaption, const QString &AText, const QImage &APicture) override;
    void TerminateApplication() override;
    void BeginBusyCursor() override;
    void EndBusyCursor() override;

    const QList<Message> &Messages() const { return FMessages; }
    const QList<Alert> &Alerts() const { return FAlerts; }
    int TerminateRequests() const { return FTerminateRequests; }
    // How many busy cursors are shown now, and how many were begun in all.
    int BusyCursorDepth() const { return FBusyCursorDepth; }
    int BusyCursorsBegun() const { return FBusyCursorsBegun; }
    void Clear();

private:
    QList<Message> FMessages;
    QList<Alert> FAlerts;
    int FTerminateRequests = 0;
    int FBusyCursorDepth = 0;
    int FBusyCursorsBegun = 0;
};

} // namespace plat
