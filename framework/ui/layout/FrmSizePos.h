// TfrmSizePos ("Size and position for graphic entity"): the first selected
// entity of a page view placed by its distances from the paper's edges and
// its size, in the paper units. The three values of each direction stay
// consistent while edited; OK and "&Apply" move the entity's two corners.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class TVyBaseLayer;
class TVyEntity;
class TVyNumEd;
class TVyPreviewBox;

class TfrmSizePos : public QDialog {
public:
    explicit TfrmSizePos(QWidget *parent = nullptr);
    ~TfrmSizePos() override;

    // Fills the dialog from the box's first selected entity and runs it;
    // the modal result (Rejected when nothing is selected).
    int Enter(TVyPreviewBox *box);
    // Fills without running (tests drive the dialog shown).
    bool Start(TVyPreviewBox *box);
    // Writes the edited corners to the record.
    void Apply();

    TVyNumEd *EdLeft = nullptr;
    TVyNumEd *EdWidth = nullptr;
    TVyNumEd *EdRight = nullptr;
    TVyNumEd *EdTop = nullptr;
    TVyNumEd *EdHeight = nullptr;
    TVyNumEd *EdBottom = nullptr;
    QPushButton *BtnApply = nullptr;

private:
    void Edited(TVyNumEd *edit);

    TVyPreviewBox *box_ = nullptr;
    TVyBaseLayer *layer_ = nullptr;
    int32_t recno_ = 0;
    std::unique_ptr<TVyEntity> entity_;
    QLabel *unitLabels_[6] = {};
    double paperWidth_ = 0, paperHeight_ = 0;
    bool filling_ = false;
};
