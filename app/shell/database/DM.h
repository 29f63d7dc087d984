// The data module: the one holder of the database connections and the
// shared queries of the application. The map database `dBase` is the
// SQLite file "<map>.mdb" beside the map document (a Jet file there is
// converted once after the user agrees); the common code database
// `DCommBase` is only configured, no query reads through it.
#pragma once

#include <QString>
#include <QStringList>

#include "framework/storage/database/VyDatabase.h"
#include "framework/storage/database/VyJetFile.h"

class TDModule {
public:
    TDModule();
    ~TDModule();
    TDModule(const TDModule &) = delete;
    TDModule &operator=(const TDModule &) = delete;

    TVyDatabase dBase;
    TVyDatabase DCommBase;

    // Scratch query: close, set the text, open (or execute). Bound to the
    // map database when a map opens.
    TVyQuery qryTemp;

    // Code lists: CODE and CODE_NAME of a group of CODETABLE or APPROVAL_CODE.
    TVyQuery qryJiMok_Code, qryRaw_Code, qryDistrict_Code, qryUSEOBJECT_CODE, qryStructType_Code,
        qryBank_Code, qryRevet_Code, qrySan_Code, qryPri_Code, qryLR_CODE;
    TVyQuery qryEnd_Code, qryOffice_Code, qryChane_Code;

    // Administrative districts: provinces, cities and counties, towns,
    // villages, each detail opened from the current row of its master.
    TVyQuery qrySy, qryGu, qryMyun, qryRy;

    // Rivers of the open map (R_STREAM, HANAME, R_SYSTEM) and the zone-
    // decision codes.
    TVyQuery qryHa_Basic, qryHaCode;

    // Reopens the map connection on the database of a map. False when the
    // user declines converting a Jet file; raises EVyDatabaseError when the
    // file cannot be opened.
    bool ConnectMap(const QString &DatabaseFile);
    void DisconnectMap();
    // The common code database below the program's folder.
    void SetCommonDatabase(const QString &FileName);
    const QString &CommonDatabaseFile() const { return commonFile_; }
    void CloseAll();

    // The cascade: each opens the detail with the key of its master's
    // current row (no row: no detail rows).
    void OpenGu();
    void OpenMyun();
    void OpenRy();

    // Walks the river query from its first row: codes and display names in
    // the query's order (by display name).
    void LoadRiverLists(QStringList &Codes, QStringList &Names);

    // The converter used for Jet files (tests replace its tools).
    TVyJetConverter Converter;

private:
    void OpenDetail(TVyQuery &Detail, const TVyQuery &Master, const QString &Key);
    QString commonFile_;
};

// The application's data module (set while one exists).
extern TDModule *DM;
