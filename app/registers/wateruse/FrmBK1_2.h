// The water-use register "수리대장조서": the register window with the dam
// and water-use pages of WaterUsePages.h, printing on the forms of
// WaterUseForms.h. The preset kind and serial keys of a search window keep
// filtering the water-use page until the window closes (the dam page does
// not take them). The sheets' date is M_DATE of the first overview row
// (HACODE) of the printed row's river.
#pragma once

#include "app/shell/kit/RegisterWindow.h"
#include "framework/storage/database/VyDatabase.h"

class TfrmBK1_2 : public TRegisterWindow {
public:
    explicit TfrmBK1_2(TWorkContext &Context);
    ~TfrmBK1_2() override;

    // The date a sheet of that river prints (empty when the river has none).
    QString DateOf(const QString &River);

protected:
    void CloseQueries() override;

private:
    TVyQuery qryDate_;
};
