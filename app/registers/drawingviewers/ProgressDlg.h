// The load-progress dialog of the drawing viewers ("Operation Status"): a
// message line, a status line and a bar from 0 to 100 under a scale of
// quarters. One dialog serves every viewer: it is made at the first load
// and kept until the program ends.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

class TfrmProgressDlg : public QWidget {
public:
    TfrmProgressDlg();

    QLabel *DispMsg() const { return dispMsg_; }
    QLabel *Label3() const { return label3_; }
    QProgressBar *ProgressBar1() const { return bar_; }

    // The short form of a path for the message line. Linux file systems
    // have no short names, so the path comes back as given.
    static QString ShortPath(const QString &Path);

private:
    QLabel *dispMsg_ = nullptr;
    QLabel *label3_ = nullptr;
    QProgressBar *bar_ = nullptr;
};

// The one progress dialog: none until the first load made it.
TfrmProgressDlg *ProgressDlg();
// Makes the dialog when there is none yet (it lives until the program ends).
TfrmProgressDlg &EnsureProgressDlg();

// The progress procedure the viewers register with the drawing class:
// shows the dialog when hidden, sets the bar (the value taken as a byte)
// and "Loading... N% done.", repaints it at once; 0. Nothing without the
// dialog.
int DxfLoadProgress(int Percent);
