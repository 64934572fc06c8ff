#pragma once

// The options dialog. Here: its network page, whose control the option
// object and the connection test read, shown alone when a connection failed;
// the other pages come with the options dialog itself.

#include <QDialog>

class TmtNetworkOptions;

class TvyOptionForm : public QDialog
{
public:
    explicit TvyOptionForm(QWidget *AOwner = nullptr);
    ~TvyOptionForm() override;

    static TvyOptionForm *Instance();

    TmtNetworkOptions &NetworkOptions() const { return *FNetworkOptions; }
    // Shows the network page modally; on OK its settings are saved and the
    // answer is true.
    bool ShowNetworkPage();

private:
    TmtNetworkOptions *FNetworkOptions;
};
