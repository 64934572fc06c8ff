#pragma once

// What suites that need the widget application share. Compiling
// WidgetTestSupport.cpp into a suite (distance_add_tests(... WIDGETS ...))
// makes the QApplication before the first test and frees it after the last.

#include "Ui.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// The recording user interface, installed on first use for the whole run.
plat::RecordingUi &InstalledRecordingUi();

// Takes the addresses that the desktop is asked to open, in place of a browser.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    explicit OpenedUrls(const QString &AScheme);
    ~OpenedUrls() override;

    QList<QUrl> Urls;

public slots:
    void Open(const QUrl &AUrl) { Urls << AUrl; }

private:
    QString FScheme;
};
