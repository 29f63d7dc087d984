// Parser of the command-line script language: runs the generated LALR(1)
// tables; the statements act while they are parsed, one after another.
#pragma once

#include "framework/languages/script/ScrEntityArgs.h"
#include "framework/languages/parsing/YaccLib.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyTypes.h"

#include <QString>
#include <QStringList>

#include <chrono>

#include <memory>
#include <vector>

class TVyEntity;
class TVyScrContext;

// A field definition collected for the next NEWLAYER statement.
struct TNewLayerField {
    QString name;
    int typeCode = 0;  // the reserved word's code (ScrToken::Char, ...)
    int width = 0;
    int decimals = 0;
};
using TNewLayerFields = std::vector<TNewLayerField>;

class TVyScrParser : public TCustomParser {
public:
    // Copies the five default styles of the preferences and the vector font
    // name. Without a context nothing outside the parser is reached (input
    // goes nowhere, entities are dropped).
    explicit TVyScrParser(TVyScrContext *context = nullptr);
    // Writes the saved styles back: style statements change the defaults
    // only until the end of the text.
    ~TVyScrParser() override;

    // Repaint the box of each entity added (the command line's fallback).
    void SetRepaint(bool on) { repaint_ = on; }
    // How often the Escape key is looked for while blanks are skipped.
    void SetCancelInterval(std::chrono::milliseconds interval) { cancelInterval_ = interval; }

    // Attaches the Escape check of the context to a script lexer, then
    // parses. Conversion errors (EScrConvertError) and a COLUMN beyond the
    // table's columns (std::out_of_range) pass to the caller.
    int Parse() override;

    // The name=value lines of the last COORDSYS INFO clause.
    const QStringList &CoordSysLines() const { return coordSys_; }

protected:
    void Action(int rule) override;

private:
    QString Text(int k) const;  // symbol k as text, quotes removed
    int Int(int k) const;
    double Float(int k) const;
    bool Flag(int k) const;
    void ClearPoints();
    void AddToLayerOrGroup(std::unique_ptr<TVyEntity> entity, bool intoGroup);
    void BuildEntity(int rule, int firstValue);
    void CreateLayer(const QString &name);
    void ColumnFormat();
    void ColumnTitle();

    TVyScrContext *context_;
    bool repaint_ = false;
    std::chrono::milliseconds cancelInterval_{500};
    std::vector<TVyPoint> points_;
    std::vector<int32_t> parts_;
    TNewLayerFields fields_;
    int typeCode_ = 0, width_ = 0, decimals_ = 0;
    TVyPenTool savedPen_;
    TVyBrushTool savedBrush_;
    TVySymbolTool savedSymbol_;
    TVyFontTool savedFont_;
    TVyFontTool savedTTFont_;
    std::vector<std::vector<std::unique_ptr<TVyEntity>>> groups_;  // open groups, innermost last
    QStringList coordSys_;
    QString vectorFontName_;
    TVyScrEntityArgs table_;
    int tableColumns_ = 0;
    int column_ = 0;
    std::vector<int32_t> arcs_;
    std::vector<TVyBezierPoint> beziers_;
};
