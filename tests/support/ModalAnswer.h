#pragma once

// Answers a modal window that a test's next step opens: a timer waits for the
// first visible modal widget that the answer takes, then hands it over.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls AAnswer with each visible modal widget until it returns true.
inline void AnswerNextModalWidget(const std::function<bool(QWidget &)> &AAnswer)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, AAnswer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        // Stopped first: the answer may open the next modal window.
        timer->stop();
        if (AAnswer(*modal))
            timer->deleteLater();
        else
            timer->start();
    });
    timer->start(20);
}

// Answers the next modal dialog or message box of the class once it shows.
template <typename T>
void AnswerNextModal(std::function<void(T &)> AAnswer)
{
    AnswerNextModalWidget([AAnswer](QWidget &AModal) {
        T *form = dynamic_cast<T *>(&AModal);
        if (form == nullptr)
            return false;
        AAnswer(*form);
        return true;
    });
}

// The numbered button of the program's message box, 1 the first.
inline QPushButton &MsgBoxButton(QWidget &ABox, int ANumber)
{
    return *ABox.findChild<QPushButton *>(QStringLiteral("btn0%1").arg(ANumber));
}
