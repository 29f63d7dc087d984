// The attribute table of a native layer: row n of FileName + ".dbf" is
// record n. Also the layer's projection text ".VP2", which a closing layer
// writes only when it has none (saving the map writes it when it differs).
#include <QFile>
#include <QSaveFile>

#include "framework/model/core/VyCodec.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/map/VyBaseMapInfo.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyProjectionFile.h"

TVyBaseGIS *TVyLayer::HostMap() const
{
    return dynamic_cast<TVyBaseGIS *>(GIS());
}

void TVyLayer::OpenTable()
{
    table_.reset();
    const TVyTableClass *cls = DefaultTableClass();
    if (!cls) return;
    if (!cls->CreateWithoutFile(HostMap())->TableExists(FileName())) {
        // The layer goes on without attributes.
        header_.SetByte(TVyLayerHeader::oHasTable, 0);
        SetModified(true);
        return;
    }
    // The table engine checks the table's header as it opens it: a table it
    // refuses fails the layer's open here, before anything of it is written.
    table_ = cls->Create(HostMap(), FileName(), !ReadOnly(), true);
    // An add stopped between appending its row and counting its record (a
    // killed process, a failed batch) leaves rows beyond the count. Like a
    // tree left out of step, they are put right by the next handle that may
    // write: cut off, so that the layer's row n is record n for every
    // reader; the table's index file, which may still hold their keys, is
    // rebuilt. Rows beyond the count that an add did not leave, and a
    // header counting rows the file does not hold, are reported and the
    // file is left as it is.
    const int32_t count = header_.RecordCount();
    const bool cut = !ReadOnly() && table_->RecordCount() > count;
    if (cut) table_.reset();  // no handle on the file while it is cut
    int32_t dropped = 0;
    try {
        dropped = cls->CreateWithoutFile(HostMap())->DropRowsBeyond(FileName(), count, cut);
    } catch (const EVyFileError &e) {
        // The rows stay; the next add takes the first of them over.
        ReportFailure(QString::fromStdString(e.what()));
    }
    if (!table_) table_ = cls->Create(HostMap(), FileName(), !ReadOnly(), true);
    // Deleted rows keep their place in the numbering.
    table_->SetUseDeleted(true);
    const QString indexFile = FileName() + QStringLiteral(".cdx");
    if (dropped > 0 && QFile::exists(indexFile)) {
        std::unique_ptr<TVyBaseTable> indexed = cls->Create(HostMap(), FileName(), true, true);
        indexed->Index(indexFile, QString());
        indexed->Reindex();
    }
}

void TVyLayer::CloseTable()
{
    table_.reset();
}

void TVyLayer::MarkTableRow(int32_t recno, bool deleted, bool refresh)
{
    if (!table_ || recno > table_->RecordCount()) return;
    table_->SetTagTo(QString());
    table_->SetRecNo(recno);
    if (deleted) {
        table_->Delete();
    } else {
        table_->Recall();
        if (refresh) table_->Refresh();
    }
}

void TVyLayer::Synchronize()
{
    if (table_ && recno_ >= 1 && recno_ <= table_->RecordCount()) table_->SetRecNo(GetRecno());
}

void TVyLayer::GetFieldList(QStringList &strings)
{
    if (!table_) return;
    const int n = table_->FieldCount();
    for (int f = 1; f <= n; ++f)
        strings.append(QStringLiteral("%1;%2;%3;%4")
                           .arg(table_->Field(f), table_->FieldType(f))
                           .arg(table_->FieldLen(f))
                           .arg(table_->FieldDec(f)));
}

void TVyLayer::CopyRecordAttributes(int32_t sourceRecno, int32_t targetRecno)
{
    const TVyTableClass *cls = DefaultTableClass();
    if (ReadOnly() || Locked() || !cls || !header_.Byte(TVyLayerHeader::oHasTable) || !table_ ||
        !table_->GetActive())
        return;
    const int32_t rows = table_->RecordCount();
    if (sourceRecno < 1 || sourceRecno > rows || targetRecno < 1 || targetRecno > rows) return;
    std::unique_ptr<TVyBaseTable> target = cls->Create(HostMap(), FileName(), true, true);
    table_->SetRecNo(sourceRecno);
    target->SetRecNo(targetRecno);
    target->Edit();
    const int n = table_->FieldCount();
    for (int f = 1; f <= n; ++f) target->CopyField(*table_, f, f);
    target->Post();
    // This handle rereads the row the other one wrote.
    table_->SetRecNo(targetRecno);
    table_->Refresh();
}

void TVyLayer::WriteProjectionText()
{
    TVyBaseGIS *gis = HostMap();
    if (!gis) return;
    WriteLayerProjectionFile(FileName() + QStringLiteral(".VP2"), LayerProjectionText(gis), true);
}
