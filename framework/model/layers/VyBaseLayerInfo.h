// TVyBaseLayerInfo: the settings object of a layer, over the layer header
// of the concrete layer. The concrete setters (except the display options
// and the float setting) mark the layer modified and set the map's
// modified flag; the concrete SetSelectable and SetVisible also fire the
// map's OnSelectableLayerChange / OnVisibleLayerChange with the settings
// object as sender. The base implements only GetLocked (false),
// GetHasTable (true), SetLocked and SetHasTable (no effect), and
// SetSelectable and SetVisible, which take the layer out of the selection
// of every view of its map.
//
// Besides the stored Locked flag, a layer can be locked for the session
// (SetSessionLocked): the program's own guard, which decides GetLocked
// without being stored or counting as a change of the layer.
#pragma once

#include <cstdint>

#include "framework/model/core/VyTypes.h"

class TVyBaseLayer;
class TVyBaseBrushTool;
class TVyBaseFontTool;
class TVyBasePenTool;
class TVyBaseSymbolTool;

class TVyBaseLayerInfo {
public:
    explicit TVyBaseLayerInfo(TVyBaseLayer *layer) : Layer(layer) {}
    virtual ~TVyBaseLayerInfo() = default;
    TVyBaseLayerInfo(const TVyBaseLayerInfo &) = delete;
    TVyBaseLayerInfo &operator=(const TVyBaseLayerInfo &) = delete;

    // ---- getters (the style tools are changed in place)
    virtual TVyCoordsUnits GetCoordsUnits() = 0;
    virtual uint8_t GetCoordSystem() = 0;
    virtual TVyBaseBrushTool *GetBrushTool() = 0;
    virtual TVyBaseFontTool *GetVectorFontTool() = 0;
    virtual TVyBaseFontTool *GetFontTool() = 0;
    virtual TVyBasePenTool *GetPenTool() = 0;
    virtual TVyBaseSymbolTool *GetSymbolTool() = 0;
    virtual void GetExtension(TVyRect &rect) = 0;
    virtual int32_t GetIDCounter() = 0;
    virtual bool GetIsVariant() = 0;
    virtual bool GetIsMemory() = 0;
    // True only when the flag is set and the tree object exists.
    virtual bool GetUseRTree() = 0;
    virtual bool GetLocked() { return LockedOr(false); }
    virtual bool GetSelectable() = 0;
    // Stored as 32 bits, read back as the low byte.
    virtual uint8_t GetTextFixedSize() = 0;
    virtual bool GetTextShadow() = 0;
    virtual bool GetHasTable() { return true; }
    virtual bool GetVisible() = 0;
    virtual uint8_t GetDisplayOption1() = 0;
    virtual uint8_t GetDisplayOption2() = 0;
    virtual uint8_t GetDisplayOption3() = 0;
    virtual uint8_t GetDisplayOption4() = 0;
    virtual uint8_t GetDisplayOption5() = 0;
    virtual uint8_t GetDisplayOption6() = 0;

    // ---- setters
    virtual void SetCoordsUnits(TVyCoordsUnits value) = 0;
    // Setting 1 also sets the units to degrees.
    virtual void SetCoordSystem(uint8_t value) = 0;
    virtual void SetExtension(const TVyRect &rect) = 0;
    virtual void SetIDCounter(int32_t value) = 0;
    virtual void SetIsVariant(bool value) = 0;
    virtual void SetIsMemory(bool value) = 0;
    virtual void SetUseRTree(bool value) = 0;
    virtual void SetLocked(bool /*value*/) {}
    virtual void SetSelectable(bool value);
    virtual void SetTextFixedSize(int32_t value) = 0;
    virtual void SetTextShadow(bool value) = 0;
    virtual void SetHasTable(bool /*value*/) {}
    virtual void SetVisible(bool value);
    virtual void SetDisplayOption1(uint8_t value) = 0;
    virtual void SetDisplayOption2(uint8_t value) = 0;
    virtual void SetDisplayOption3(uint8_t value) = 0;
    virtual void SetDisplayOption4(uint8_t value) = 0;
    virtual void SetDisplayOption5(uint8_t value) = 0;
    virtual void SetDisplayOption6(uint8_t value) = 0;

    virtual double GetFloatSetting() = 0;
    virtual void SetFloatSetting(double value) = 0;

    // The program's own guard on the layer while it runs (its layer panel
    // locks every layer, a window unlocks the layer it edits and locks it
    // again): from here on GetLocked answers it, and the layer refuses
    // edits or takes them by it. It is no change of the layer: nothing is
    // marked modified, and the Locked flag of the layer's header stays as
    // it is, in memory and on disk. SetLocked, which sets that flag, ends
    // it.
    void SetSessionLocked(bool value) { sessionLock_ = value ? 1 : 0; }

    TVyBaseLayer *const Layer;

protected:
    // Takes the layer out of the selection of every view of its map.
    void UnselectInViews();
    // The session lock when there is one, else stored.
    bool LockedOr(bool stored) const { return sessionLock_ < 0 ? stored : sessionLock_ != 0; }
    void EndSessionLock() { sessionLock_ = -1; }

private:
    int8_t sessionLock_ = -1;  // -1: none
};
