#pragma once

// The row of column headings over a list. It places its items left to right itself,
// optionally as percentages of its width ("scaleheader"); the list copies their rectangles
// into its ListInfo as the column rectangles.

#include "HorizontalLayoutUI.h"

namespace SkinUI {

class CListHeaderUI : public CHorizontalLayoutUI
{
public:
    CListHeaderUI();
    ~CListHeaderUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    SIZE MeasureSize(SIZE available) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    bool IsScaleHeader() const { return m_scaleHeader; }
    void SetScaleHeader(bool scale) { m_scaleHeader = scale; }

private:
    bool m_scaleHeader;
};

}  // namespace SkinUI
