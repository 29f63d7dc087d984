/*
 * Provides the helpers and the base dialog that the style dialogs build on. They read the single
 * selected entity to start from and write an edit back to every selected record. The fixed
 * OK/Cancel dialog's Enter runs Start, which calls DoStart with starting_ raised, and then enters
 * the modal loop. OK runs Apply inside Guard and closes the dialog only if Apply returns without
 * throwing.
 */
#include "framework/ui/dialogs/VyStyleDialogSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <exception>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyDialogs.h"

std::unique_ptr<TVyEntity> LoadSingleSelected(TVySelection &selection)
{
    // NumSelected counts records across all layers. When it is exactly one, the first layer that
    // holds any record holds that record.
    if (selection.NumSelected() != 1) return nullptr;
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *entry = selection.Items(i);
        if (entry->Recnos.Count() > 0)
            return entry->Layer->LoadEntityWithRecno(entry->Recnos.Items(0));
    }
    return nullptr;
}

int ApplyToSelected(TVySelection &selection, TVyGrapher &grapher,
                    const std::function<bool(TVyEntity &entity)> &apply)
{
    int written = 0;
    for (int i = 0; i < selection.Count(); ++i) {
        TVySelectionLayer *entry = selection.Items(i);
        for (int k = 0; k < entry->Recnos.Count(); ++k) {
            const int32_t recno = entry->Recnos.Items(k);
            std::unique_ptr<TVyEntity> entity = entry->Layer->LoadEntityWithRecno(recno);
            // Records that fail to load, or that apply answers false for, are skipped and not
            // counted. For example, three records with one rejected give 2.
            if (!entity || !apply(*entity)) continue;
            entry->Layer->UpdateEntity(recno, entity.get(), &grapher);
            ++written;
        }
    }
    return written;
}

bool IsTextEntity(const TVyEntity &entity)
{
    switch (entity.EntityID()) {
    case idTrueTypeText:
    case idMTrueTypeText:
    case idTrueTypeTextFX:
    case idJustifVectText:
    case idFittedVectText:
    case idRtfText: return true;
    default: return false;
    }
}

QLabel *AddLabel(QWidget *parent, const QString &text, int x, int y, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    if (buddy) label->setBuddy(buddy);
    return label;
}

TVyStyleDialog::TVyStyleDialog(QWidget *parent, const QString &caption, int width, int height)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setFixedSize(width, height);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog is centred on the primary screen; with no screen it keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width / 2, height / 2));
}

TVyGrapher &TVyStyleDialog::DrawBoxGrapher()
{
    if (selection_ && selection_->DrawBox) return selection_->DrawBox->SelectionGrapher();
    // Without a draw box, a grapher is created on first use and kept for the dialog's lifetime, so
    // later calls share it.
    if (!ownGrapher_) ownGrapher_ = std::make_unique<TVyGrapher>();
    return *ownGrapher_;
}

void TVyStyleDialog::Guard(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

void TVyStyleDialog::Start(TVySelection &selection)
{
    selection_ = &selection;
    // While starting_ is true, change handlers know the controls are being filled by code rather
    // than edited by the user.
    starting_ = true;
    DoStart();
    starting_ = false;
}

int TVyStyleDialog::Enter(TVySelection &selection)
{
    Start(selection);
    return exec();
}

void TVyStyleDialog::OKClick()
{
    bool done = false;
    Guard([&] {
        Apply();
        done = true;
    });
    // An exception in Apply is shown by Guard and the dialog stays open, so the user can correct
    // the values or cancel.
    if (done) accept();
}
