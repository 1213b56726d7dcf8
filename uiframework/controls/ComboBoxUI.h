#pragma once

// A combo that draws its drop-down arrow from one five-state strip image at its right edge
// and keeps its text clear of the arrow; the current item draws itself as the shown text.

#include "ComboUI.h"

namespace SkinUI {

class CComboBoxUI : public CComboUI
{
public:
    CComboBoxUI();
    ~CComboBoxUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintStateImage(HDC dc) override;
    void PaintText(HDC dc) override;

    const CUIString& GetArrowImage() const { return m_arrowImage; }
    void SetArrowImage(const wchar_t* image);
    // One cell of the strip in skin units; 0 until painted with an arrow image.
    int GetArrowWidth() const { return m_arrowWidth; }

    // The image modifier that draws strip cell `cell` of `arrowImage` into the control's
    // right edge (control coordinates, skin units, inside `border`); false, with nothing
    // written, when the image has no complete source value.
    static bool MakeArrowModifier(const CUIString& arrowImage, int cell, int width, int height, int border,
                                  CUIString& modifier, int& cellWidth);

private:
    CUIString m_arrowImage;
    int m_arrowWidth;
};

}  // namespace SkinUI
