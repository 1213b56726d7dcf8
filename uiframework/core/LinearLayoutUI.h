#pragma once

// What the horizontal and vertical layouts share: placement of the children one after the
// other along one axis (fixed, stretching, minimum and maximum sizes, padding, alignment
// across), and the draggable separator that resizes the layout itself. The vertical layout
// is the horizontal one with the axes exchanged, so both are written once, on a main axis
// (along the children) and a cross axis.

#include "ContainerUI.h"

namespace SkinUI {

class CLinearLayoutUI : public CContainerUI
{
public:
    // Bit of the button state while a separator drag is in progress.
    static const UINT kSeparatorDragging = 0x40;
    // Colour of the line a deferred drag shows where the edge will go.
    static const DWORD kSeparatorOverlayColor = 0xAA000000;

    UINT GetControlFlags() const override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintOverlay(HDC dc, const RECT& paint) override;

    // The strip that can be dragged, at the drag rectangle (while dragging and asked for)
    // or at the layout's own rectangle. Negative sizes put it at the leading edge.
    CUIRect GetSeparatorRect(bool useDragRect) const;
    int GetSeparatorSize() const { return m_separatorSize; }
    bool IsSeparatorImmediate() const { return m_immediateMode; }
    void SetSeparatorImmediate(bool immediate);
    bool IsSeparatorDragging() const { return (m_buttonState & kSeparatorDragging) != 0; }

protected:
    explicit CLinearLayoutUI(bool vertical);

    void SetSeparatorSize(int size) { m_separatorSize = size; }

private:
    // True when a pointer move should not move the separator at all.
    bool IgnoresSeparatorMove(LONG position, int delta) const;
    void DragSeparator(POINT point);

    bool m_vertical;
    int m_separatorSize;
    UINT m_buttonState;
    POINT m_lastMouse;
    CUIRect m_dragRect;
    bool m_immediateMode;
};

}  // namespace SkinUI
