// Looks and measures of the widgets and the ticker: textures and text sizes
// need a graphics context, so these run with the window tests.

#include "NeedsDisplay.hpp"
#include "Ticker.hpp"
#include "UIButton.hpp"
#include "UICheckBox.hpp"
#include "UIContainer.hpp"
#include "UILabel.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <memory>
#include <string>

namespace
{
class WidgetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QW_SKIP_WITHOUT_DISPLAY();
        ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf"));
    }

    static sf::Texture blank(unsigned width, unsigned height)
    {
        sf::Texture texture;
        EXPECT_TRUE(texture.create(width, height));
        return texture;
    }

    sf::Font font;
};

sf::Event keyReleased(sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = sf::Event::KeyReleased;
    event.key = {key, false, false, false, false};
    return event;
}

sf::Event leftClick()
{
    sf::Event event;
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton = {sf::Mouse::Left, 0, 0};
    return event;
}

sf::Event mouseMoved()
{
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {0, 0};
    return event;
}

TEST_F(WidgetTest, ButtonShowsItsNormalAndSelectedFramesWithTheTextCentred)
{
    const sf::Texture texture = blank(300, 200);
    ui::Button button(font, texture);
    EXPECT_EQ(button.getSprite().getTextureRect(), sf::IntRect(0, 0, 300, 66));
    EXPECT_EQ(button.getText().getPosition(), sf::Vector2f(150.f, 33.f));
    button.select();
    EXPECT_EQ(button.getSprite().getTextureRect(), sf::IntRect(0, 66, 300, 66));
    button.deselect();
    EXPECT_EQ(button.getSprite().getTextureRect(), sf::IntRect(0, 0, 300, 66));

    // Centred in whole pixels; the centre is then what the position names.
    const sf::Texture odd = blank(301, 201);
    ui::Button oddButton(font, odd);
    oddButton.setAlignment(ui::Centre);
    EXPECT_EQ(oddButton.getOrigin(), sf::Vector2f(150.f, 33.f));
    oddButton.setPosition(960.f, 345.f);
    EXPECT_TRUE(oddButton.contains({810.f, 312.f}));
    EXPECT_FALSE(oddButton.contains({1111.f, 345.f})) << "the right edge is outside";
    oddButton.setAlignment(7);
    EXPECT_EQ(oddButton.getOrigin(), sf::Vector2f(150.f, 33.f)) << "an unknown code changes nothing";
}

TEST_F(WidgetTest, ButtonCallbackMayDestroyThePageThatHoldsIt)
{
    // The button's only owner is the page, as on a screen that switches away.
    const sf::Texture texture = blank(300, 200);
    auto page = std::make_unique<ui::Container>();
    std::weak_ptr<ui::Button> watch;
    int runs = 0;
    {
        auto button = std::make_shared<ui::Button>(font, texture);
        button->setCallback([&page, &runs] {
            page.reset();
            ++runs;
        });
        watch = button;
        page->pack(button);
    }
    page->handleEvent(keyReleased(sf::Keyboard::Return), {});
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(watch.expired()) << "the button goes with its page once its callback is over";

    // Even with no page holding it while it runs, the button touches nothing
    // of itself after its callback (a sanitised build catches a slip).
    auto owner = std::make_shared<ui::Button>(font, texture);
    ui::Button* const raw = owner.get();
    owner->setCallback([&owner] { owner.reset(); });
    raw->activate();
    EXPECT_EQ(owner, nullptr);
}

TEST_F(WidgetTest, ButtonIsNeverLeftActive)
{
    const sf::Texture texture = blank(300, 200);
    ui::Button silent(font, texture);
    silent.activate();
    EXPECT_FALSE(silent.isActive());

    ui::Button button(font, texture);
    bool activeDuringCallback = true;
    button.setCallback([&] { activeDuringCallback = button.isActive(); });
    button.activate();
    EXPECT_FALSE(button.isActive());
    EXPECT_FALSE(activeDuringCallback) << "a button never captures the page's events";
}

TEST_F(WidgetTest, CheckBoxFlipsAndShowsTheLookOfItsState)
{
    const sf::Texture texture = blank(40, 160);
    ui::CheckBox box(font, texture);
    EXPECT_EQ(box.getSprite().getTextureRect(), sf::IntRect(0, 0, 40, 40));
    EXPECT_EQ(box.getText().getPosition(), sf::Vector2f(48.f, 0.f));

    box.select();
    box.activate();
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(box.isActive());
    EXPECT_EQ(box.getSprite().getTextureRect().top, 120) << "checked and selected";
    box.activate();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.getSprite().getTextureRect().top, 40) << "unchecked and selected";

    box.select();
    box.setChecked(true);
    EXPECT_FALSE(box.isSelected());
    EXPECT_EQ(box.getSprite().getTextureRect().top, 80) << "checked, not selected";
    box.select();
    EXPECT_EQ(box.getSprite().getTextureRect().top, 120);
    box.deselect();
    EXPECT_EQ(box.getSprite().getTextureRect().top, 80);
}

TEST_F(WidgetTest, CheckBoxCentresOnBoxAndTextTogether)
{
    const sf::Texture texture = blank(40, 160);
    ui::CheckBox box(font, texture);
    box.getText().setString("Fullscreen");
    box.setAlignment(ui::Centre);
    const float textWidth = box.getText().getLocalBounds().width;
    EXPECT_FLOAT_EQ(box.getOrigin().x, (textWidth + 48.f) * 0.5f);
    EXPECT_FLOAT_EQ(box.getOrigin().y, 20.f);
    EXPECT_EQ(box.getAlignment(), ui::Centre);
}

TEST_F(WidgetTest, ClickOnTheCheckBoxTextDoesNotFlipIt)
{
    const sf::Texture texture = blank(40, 160);
    ui::Container page;
    auto box = std::make_shared<ui::CheckBox>(font, texture);
    box->getText().setString("Vertical sync");
    box->setPosition(100.f, 100.f);
    page.pack(box);

    page.handleEvent(leftClick(), {160.f, 110.f});
    EXPECT_FALSE(box->isChecked()) << "the text is not the box";
    page.handleEvent(leftClick(), {110.f, 110.f});
    EXPECT_TRUE(box->isChecked());
}

TEST_F(WidgetTest, LabelIsNeverSelected)
{
    const sf::Texture texture = blank(300, 200);
    ui::Container page;
    auto label = std::make_shared<ui::Label>("Quarrowind v1.1a", font);
    auto button = std::make_shared<ui::Button>(font, texture);
    button->setPosition(0.f, 100.f);
    page.pack(label);
    page.pack(button);
    EXPECT_EQ(page.getSelectedIndex(), 1);

    page.handleEvent(mouseMoved(), {5.f, 5.f}); // over the label's text
    EXPECT_FALSE(label->isSelected());
    page.handleEvent(keyReleased(sf::Keyboard::Down), {});
    page.handleEvent(keyReleased(sf::Keyboard::Up), {});
    EXPECT_FALSE(label->isSelected());
    EXPECT_EQ(page.getSelectedIndex(), 1);
}

TEST_F(WidgetTest, LabelAlignsOnItsTextBounds)
{
    ui::Label label("Objectives", font);
    const sf::FloatRect bounds = label.getText().getLocalBounds();
    struct Case
    {
        int code;
        sf::Vector2f origin;
    };
    const Case cases[] = {
        {ui::TopLeft, {0.f, 0.f}},
        {ui::BottomLeft, {0.f, bounds.height}},
        {ui::Centre, {bounds.width * 0.5f, bounds.height * 0.5f}},
        {ui::TopRight, {bounds.width, 0.f}},
        {ui::BottomRight, {bounds.width, bounds.height}},
    };
    for (const Case& c : cases)
    {
        label.setAlignment(c.code);
        EXPECT_EQ(label.getOrigin(), c.origin) << "code " << c.code;
        EXPECT_EQ(label.getAlignment(), c.code);
    }
}

// The main menu's band: entering at 1930, 40 high.
class TickerTest : public WidgetTest
{
protected:
    std::unique_ptr<Ticker> band()
    {
        auto ticker = std::make_unique<Ticker>(&font);
        ticker->setStartX(StartX);
        ticker->setHeight(40.f);
        return ticker;
    }

    static constexpr float StartX = 1930.f;
};

TEST_F(TickerTest, TextsWaitAtTheEntryPointInTheBandsSize)
{
    auto ticker = band();
    ticker->update(1.f);
    ticker->add("HighScores --> ");
    ASSERT_EQ(ticker->getTexts().size(), 1u);
    const sf::Text& text = ticker->getTexts()[0];
    EXPECT_EQ(text.getCharacterSize(), 32u);
    EXPECT_EQ(text.getPosition(), sf::Vector2f(StartX, 4.f));
    EXPECT_EQ(text.getFillColor(), sf::Color::Black);
}

TEST_F(TickerTest, EachTextStartsOnceTheOneBeforeItHasClearedTheEntry)
{
    auto ticker = band();
    ticker->add("HighScores --> ");
    ticker->add("1: 900 -- ");
    const float step = 1.f / 60.f;
    ticker->update(step);
    const auto& texts = ticker->getTexts();
    EXPECT_FLOAT_EQ(texts[0].getPosition().x, StartX - Ticker::Speed * step);
    EXPECT_FLOAT_EQ(texts[1].getPosition().x, StartX) << "still under the first text";

    int steps = 1;
    while (texts[1].getPosition().x == StartX && steps < 2000)
    {
        ticker->update(step);
        ++steps;
    }
    const float firstRight = texts[0].getGlobalBounds().left + texts[0].getGlobalBounds().width;
    const float secondLeft = texts[1].getGlobalBounds().left;
    EXPECT_GT(steps, 10);
    EXPECT_LE(firstRight, secondLeft + Ticker::Speed * step) << "no overlap once both move";
    EXPECT_LT(secondLeft - firstRight, 3.f * Ticker::Speed * step) << "a gap of about one step";
}

TEST_F(TickerTest, TextThatLeavesOnTheLeftComesBackBeyondTheLine)
{
    // A short line re-enters beyond the entry point.
    auto shortLine = band();
    shortLine->add("1: 900 -- ");
    const float width = shortLine->getTexts()[0].getLocalBounds().width;
    ASSERT_LT(shortLine->getTotalWidth(), StartX);
    // One move puts its right edge one pixel left of 0.
    shortLine->update((StartX + width + 1.f) / Ticker::Speed);
    EXPECT_NEAR(shortLine->getTexts()[0].getPosition().x, StartX - 1.f, 0.01f);

    // A line longer than the band re-enters beyond its own end.
    auto longLine = band();
    longLine->add(std::string(120, 'x'));
    longLine->add(std::string(120, 'y'));
    const float total = longLine->getTotalWidth();
    const float first = longLine->getTexts()[0].getLocalBounds().width;
    ASSERT_GT(total, StartX);
    longLine->update((StartX + first + 1.f) / Ticker::Speed);
    EXPECT_NEAR(longLine->getTexts()[0].getPosition().x, total - 1.f, 0.01f);
}
} // namespace
