// A second process for the tests of several writers on one native layer.
//
//   storage_layer_driver <library folder> <layer> append <count> [options]
//     Opens the layer (attribute table through libtessdb10.so), prints
//     "open rw" or "open ro" and, when it may write, adds count squares;
//     after each add the row's NAME becomes "n<entity id>". Prints
//     "added <n>" at the end, or "refused" when the layer was read-only
//     (exit code 2).
//   options:
//     --wait        read one line from standard input after "open ..."
//     --hold        read one line from standard input before closing
//     --kill-step k kill itself (SIGKILL) at step k of the add given by
//                   --kill-at (TVyLayer::AddStepHook)
//     --kill-at n   the add (1-based) at whose step the kill comes
//     --pack        pack the layer instead of adding (after deleting every
//                   third record); with --kill-step: at that pack step
//
// Every line is flushed at once, so that the test can read it while the
// driver runs.
#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/tables/VyNATIVEDbfTable.h"

namespace {

void Say(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void WaitLine()
{
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <library folder> <layer> append <count> [options]\n",
                     argv[0]);
        return 64;
    }
    if (!VyDbfLibrary::Instance().Load(argv[1])) {
        std::fprintf(stderr, "%s\n", VyDbfLibrary::Instance().LoadError().c_str());
        return 65;
    }
    SetDefaultTableClass(&TVyNATIVEDbfTable::Class());
    const QString base = QString::fromLocal8Bit(argv[2]);
    const std::string op = argv[3];
    const int count = argc > 4 ? std::atoi(argv[4]) : 0;
    bool wait = false, hold = false, pack = op == "pack";
    int killStep = 0, killAt = 1;
    for (int i = 5; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--wait") wait = true;
        if (a == "--hold") hold = true;
        if (a == "--kill-step" && i + 1 < argc) killStep = std::atoi(argv[++i]);
        if (a == "--kill-at" && i + 1 < argc) killAt = std::atoi(argv[++i]);
    }
    try {
        TVyBaseLayers layers(nullptr);
        auto layer = std::make_unique<TVyLayer>(&layers, base + QStringLiteral(".VD2"));
        layer->Open();
        Say(layer->WriteLockedElsewhere() ? "open ro" : "open rw");
        if (wait) WaitLine();
        if (layer->ReadOnly()) {
            Say("refused");
            if (hold) WaitLine();
            return 2;
        }
        if (pack) {
            for (int32_t r = 3; r <= layer->GetRecordCount(); r += 3) layer->DeleteEntity(r);
            if (killStep)
                TVyLayer::PackStepHook = [killStep](int s) {
                    if (s == killStep) std::raise(SIGKILL);
                };
            layer->Pack(false);
            Say("packed " + std::to_string(layer->GetRecordCount()));
            return 0;
        }
        int adding = 0;
        if (killStep)
            TVyLayer::AddStepHook = [&](int s) {
                if (adding == killAt && s == killStep) std::raise(SIGKILL);
            };
        TVyBaseTable *table = layer->GetDBTable();
        const int name = table ? table->FieldNo(QStringLiteral("NAME")) : 0;
        int added = 0;
        for (int i = 0; i < count; ++i) {
            ++adding;
            const double x = 1000.0 + (i % 100) * 10, y = 1000.0 + (i / 100) * 10;
            TVyPolygon square(2, true);
            square.Points().AddPoints({{x, y}, {x + 5, y}, {x + 5, y + 5}, {x, y + 5}, {x, y}});
            const int32_t recno = layer->AddEntity(&square);
            if (recno == 0) break;
            if (table && name > 0) {
                table->SetRecNo(recno);
                table->Edit();
                table->FieldPutN(name, QStringLiteral("n%1").arg(square.ID()));
                table->Post();
            }
            ++added;
        }
        Say("added " + std::to_string(added));
        if (hold) WaitLine();
        layer->DoClose();
    } catch (const std::exception &e) {
        Say(std::string("error ") + e.what());
        return 1;
    }
    return 0;
}
