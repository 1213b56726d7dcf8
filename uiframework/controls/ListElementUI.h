#pragma once

// The plain list row: a control that answers as a list item, takes Return and double
// clicks as activation, and passes the keys it does not use to its list. The label and
// text rows build on it.

#include "ControlUI.h"
#include "ListItemControl.h"

namespace SkinUI {

class CListElementUI : public CListItemControl<CControlUI>
{
public:
    CListElementUI();
    ~CListElementUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;

    void DrawItemBk(HDC dc, const RECT& rect);

protected:
    // The handling of the label and text rows: selection by press, click, hot state.
    void HandleLabelEvent(UIEvent& event);
    // The label row's text in `rect`.
    void DrawLabelText(HDC dc, const RECT& rect);
    // Height of a row of text in the list's item font, with the text padding.
    int MeasureTextRowHeight();
};

}  // namespace SkinUI
