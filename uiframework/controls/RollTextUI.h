#pragma once

// A label whose text slides through its rectangle a few pixels further on every repaint,
// driven by two control timers: one repaints, the other ends the roll with "textrollend".

#include "LabelUI.h"

namespace SkinUI {

class CRollTextUI : public CLabelUI
{
public:
    enum Direction {
        kRollLeft = 0,
        kRollRight = 1,
        kRollUp = 2,
        kRollDown = 3
    };
    // Control timer ids.
    enum {
        kRepaintTimerId = 20,
        kEndTimerId = 21
    };

    CRollTextUI();
    ~CRollTextUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetText(const wchar_t* text) override;
    void HandleEvent(UIEvent& event) override;
    void PaintText(HDC dc) override;
    // Layout placement; declared without a default so that a one-rectangle call on a
    // rolling text means the operation below.
    void SetPos(RECT rect, bool needInvalidate) override;
    // Places the control and measures the text again at the next paint.
    virtual void SetPos(RECT rect);

    // Starts rolling from the start in `direction`, a step every `period` milliseconds,
    // and ends the roll ("textrollend") after `timeLimit` milliseconds (0: never). False
    // without a manager, for an unknown direction or a zero period.
    bool BeginRoll(int direction, UINT period, UINT timeLimit);

    int GetDirection() const { return m_direction; }
    int GetRollPosition() const { return m_position; }
    // The measured width (left, right) or height (up, down); 0 until measured.
    int GetTextExtent() const { return m_textExtent; }
    int GetStep() const { return m_step; }

private:
    int m_position;
    int m_direction;
    int m_textExtent;
    int m_step;
};

}  // namespace SkinUI
