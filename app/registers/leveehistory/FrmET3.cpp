/*
 * Shows the map image just saved and stores it as a new IMAGE_ row. The constructor lays out the
 * image, four read-only panels and a description field, then fills the serial from the table's
 * current maximum. The caller must then call Setup to fill the river, levee and file-name panels
 * before the dialog is run. Save reads those panels back, inserts the row with the image bytes and
 * accepts the dialog only on success.
 */
#include "app/registers/leveehistory/FrmET3.h"

#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <exception>

#include "app/shell/database/DM.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

// The next serial of IMAGE_: the largest stored serial + 1 (1 for none).
int NextSerial(TDModule &Data)
{
    // This uses the shared scratch query qryTemp, so it closes the query before and after to leave
    // no open result for other users of it.
    TVyQuery &q = Data.qryTemp;
    q.Close();
    q.SetSQL(QStringLiteral(" SELECT MAX(INT(S_CODE)) AS M FROM IMAGE_ "));
    q.Open();
    // MAX(INT(S_CODE)) orders the serials by number, so "10" follows "9".
    const int serial = q.IsEmpty() ? 1 : q.FieldByName(QStringLiteral("M")).toInt() + 1;
    q.Close();
    return serial;
}

}  // namespace

TfrmET3::TfrmET3(TWorkContext &Context, const QString &ImageFile)
    : QDialog(Context.Host, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint),
      context_(Context), imageFile_(ImageFile)
{
    setObjectName(QStringLiteral("frmET3"));
    setWindowTitle(QStringLiteral("지도이력저장"));
    setModal(true);

    auto *layout = new QGridLayout(this);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("imgBank"));
    image_->setFixedSize(360, 260);
    image_->setFrameShape(QFrame::Box);
    image_->setScaledContents(true);
    // The same file is loaded here for display and read again as bytes in Save.
    image_->setPixmap(QPixmap(ImageFile));
    layout->addWidget(image_, 0, 0, 1, 2);
    // Each entry pairs the panel's object name, which Panel looks up with findChild, with its
    // caption. The panels are added one per row below the image, starting at row 1.
    const char *const panels[][2] = {{"pnlRStream", "하천코드"},
                                     {"pnlFCode", "제방코드"},
                                     {"pnlSCode", "일련번호"},
                                     {"pnlFileName", "파일명"}};
    int row = 1;
    for (const auto &p : panels) {
        layout->addWidget(new QLabel(QString::fromUtf8(p[1]), this), row, 0);
        auto *panel = new QLabel(this);
        panel->setObjectName(QLatin1String(p[0]));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(200);
        layout->addWidget(panel, row++, 1);
    }
    layout->addWidget(new QLabel(QStringLiteral("파일설명"), this), row, 0);
    discript_ = new QLineEdit(this);
    discript_->setObjectName(QStringLiteral("edtDiscript"));
    // The description is limited to 50 characters as it is typed.
    discript_->setMaxLength(50);
    layout->addWidget(discript_, row++, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    save_ = new QPushButton(QStringLiteral("저장"), this);
    save_->setObjectName(QStringLiteral("btnSave"));
    auto *cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(save_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, row, 0, 1, 2);
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A failure to read the serial is reported and the dialog still opens, with the serial panel
    // left empty.
    try {
        Panel(QStringLiteral("pnlSCode"))->setText(QString::number(NextSerial(*Context.Data)));
    } catch (const std::exception &e) {
        ShowErrorBox(e);
    }
}

QLabel *TfrmET3::Panel(const QString &Name) const
{
    return findChild<QLabel *>(Name);
}

void TfrmET3::Setup(const QString &FCode, const QString &SCode, const QString &RiverCode)
{
    Panel(QStringLiteral("pnlRStream"))->setText(RiverCode);
    // The levee code shown and stored is FCode followed by SCode, and the file name puts the river
    // in front. For example, river "R01", kind "B" and serial "12" give "B12" and "R01B12".
    Panel(QStringLiteral("pnlFCode"))->setText(FCode + SCode);
    Panel(QStringLiteral("pnlFileName"))->setText(RiverCode + FCode + SCode);
}

bool TfrmET3::Save()
{
    const QString levee = Panel(QStringLiteral("pnlFCode"))->text();
    // The levee panel is empty when Setup was not called or both of its keys were empty; the
    // dialog then stays open.
    if (levee.isEmpty()) {
        if (context_.Reporter) context_.Reporter->Info(QStringLiteral("제방코드를 선택하세요!"));
        return false;
    }
    QFile file(imageFile_);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(imageFile_ + QStringLiteral(": ") + file.errorString());
        return false;
    }
    // The whole file is read into memory before the insert and stored as the IMAGE parameter.
    const QByteArray image = file.readAll();
    try {
        TVyQuery q(&context_.Data->dBase);
        q.SetSQL(QStringLiteral(
            "INSERT INTO [IMAGE_] (R_STREAM, F_CODE, S_CODE, FILENAME, DISCRIPT, C_MAN, C_DATE, "
            "IMAGE) "
            "VALUES (:R_STREAM, :F_CODE, :S_CODE, :FILENAME, :DISCRIPT, :C_MAN, :C_DATE, :IMAGE)"));
        // The values are bound by position, so their order must match the placeholders of the
        // INSERT: river, levee, serial, file name, description, creator (empty), date as
        // yyyy-MM-dd text and the image.
        const QVariant values[] = {Panel(QStringLiteral("pnlRStream"))->text(),
                                   levee,
                                   Panel(QStringLiteral("pnlSCode"))->text(),
                                   Panel(QStringLiteral("pnlFileName"))->text(),
                                   discript_->text(),
                                   QStringLiteral(""),
                                   QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                   image};
        int i = 0;
        for (const QVariant &v : values) q.SetParam(i++, v);
        q.ExecSQL();
    } catch (const std::exception &e) {
        // If the insert fails, the error is shown and the dialog stays open, so the user can retry
        // or cancel.
        ShowErrorBox(e);
        return false;
    }
    if (context_.Reporter) context_.Reporter->Info(QStringLiteral("저장 되었습니다!"));
    accept();
    return true;
}
