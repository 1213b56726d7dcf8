#pragma once

// A grid of equal-width tiles ("TileLayout"): the columns come from the item width when one
// is given, else from "columns"; each row is as tall as its tallest child, and each child
// is centred in its tile. Only vertical scrolling is ever asked for.

#include "ContainerUI.h"

namespace SkinUI {

class CTileLayoutUI : public CContainerUI
{
public:
    CTileLayoutUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    // Scaled by the window's DPI when read, as every size from the skin.
    CUISize GetItemSize() const;
    void SetItemSize(SIZE size);
    int GetColumns() const { return m_columns; }
    void SetColumns(int columns);

private:
    // The height of the row that starts at child `first`: the tallest of its children
    // measured in their tiles.
    int MeasureRowHeight(int first, int tileWidth, int columns, const CControlUI* rowStart) const;

    CUISize m_itemSize;
    int m_columns;
};

}  // namespace SkinUI
