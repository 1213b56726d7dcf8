#pragma once

// A list row that is one text: it paints the row background by state and its text in the
// list's item font and colours, selects on a press and follows the pointer's hot state.

#include "ListElementUI.h"

namespace SkinUI {

class CListLabelElementUI : public CListElementUI
{
public:
    CListLabelElementUI();
    ~CListLabelElementUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    SIZE MeasureSize(SIZE available) override;
    void PaintControl(HDC dc, const RECT& dirty) override;
    void DrawItemText(HDC dc, const RECT& rect) override;
};

}  // namespace SkinUI
