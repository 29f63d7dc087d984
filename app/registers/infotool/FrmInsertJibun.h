// The parcel entry window (frmInsertJibun, "지번 데이터 갱신"): the info
// tool offers it for a cadastral parcel whose register row has no parcel
// number yet. It edits the JIBUN row of the parcel's two keys and brings
// the attribute row of the parcel it was opened for in line.
//
// The lists stand for codes: each is positioned from the stored code and a
// list the user leaves untouched keeps the stored code on saving; a changed
// list saves the code of its entry (land category: its CODETABLE '01' code;
// bank side: D01 좌, D02 우, D99 기타; zone kind: H01 to H05 for the first
// five entries, H99 기타; mountain parcel: M00 산아님, M01 산; ownership:
// P01 사유지, P02 국유지, P99 기타).
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
struct TWorkContext;

class TfrmInsertJibun : public QWidget {
public:
    explicit TfrmInsertJibun(TWorkContext &Context);

    // Fills the two read-only key boxes, remembers the keys and reads the
    // JIBUN row of the keys into the boxes.
    void Setup(const QString &RiverCode, const QString &SCode);
    // The parcel on the map the window was opened for (layer name and
    // record number); its attribute row is updated on saving.
    void SetMapRecord(const QString &LayerName, int RecNo);

    // "저장": validates, writes the JIBUN row and the map record; true when
    // everything was stored.
    bool Save();
    bool Saved() const { return saved_; }

    QLineEdit *Edit(const QString &Name) const;
    QComboBox *List(const QString &Name) const;
    QPushButton *SaveButton() const { return save_; }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void Load();
    bool UpdateMapRecord(const QString &DCode, const QString &Bon, const QString &Bn,
                         const QString &San, const QString &Class);

    TWorkContext &context_;
    QString river_, serial_;
    QString layerName_;
    int recNo_ = 0;
    bool saved_ = false;
    QStringList classCodes_;
    // The stored codes of the five lists and the entries they positioned.
    QStringList storedCodes_;
    QList<int> positioned_;
    QPushButton *save_ = nullptr;
};

// Makes (or reuses) the window, sets it up for the keys and the parcel's
// record and shows it.
TfrmInsertJibun *OpenParcelEntry(TWorkContext &Context, const QString &RiverCode,
                                 const QString &SCode, const QString &LayerName, int RecNo);
