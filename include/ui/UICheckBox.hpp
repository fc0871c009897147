#ifndef QUARROWIND_UICHECKBOX_HPP
#define QUARROWIND_UICHECKBOX_HPP

#include "UIFramedControl.hpp"

namespace ui
{
// A box that flips a flag the screen reads later, with its text to the
// right. The texture stacks four looks: unchecked, unchecked and selected,
// checked, checked and selected.
class CheckBox : public FramedControl
{
public:
    CheckBox(const sf::Font& font, const sf::Texture& texture);

    // Also clears the selection look.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // After changing the string of getText, call setAlignment again with
    // getAlignment.
    int getAlignment() const { return m_alignment; }

    bool isSelectable() const override { return true; }
    void select() override;
    void deselect() override;
    void activate() override;
    void setAlignment(int code) override;

private:
    void showLook(bool selected);

    bool m_checked;
    int m_alignment;
};
} // namespace ui

#endif
