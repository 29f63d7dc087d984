// TfrmClose: the exit question of the main window ("하천관리시스템종료"),
// modal, on top and centred, with the buttons "확인" and "취소"; repeated
// key presses (a key held down from before) do not answer it.
#pragma once

#include <QDialog>

class QPushButton;

inline constexpr const char *SCloseCaption = "하천관리시스템종료";
inline constexpr const char *SCloseQuestion = "하천관리시스템을 종료하시겠습니까 ?";

class TfrmClose : public QDialog {
public:
    explicit TfrmClose(QWidget *parent = nullptr);
    QPushButton *OkButton() const { return ok_; }
    QPushButton *CancelButton() const { return cancel_; }

    // Shows the window modal; true on "확인". The window is freed after the
    // answer.
    static bool Ask(QWidget *parent);

private:
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
};
