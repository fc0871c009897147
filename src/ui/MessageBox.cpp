#include "MessageBox.hpp"

#include "Util.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace
{
constexpr unsigned TitleSize = 18;
constexpr unsigned TextSize = 16;
constexpr unsigned ButtonTextSize = 16;
constexpr float TitleBarHeight = 34.f;
constexpr float Padding = 18.f;
constexpr float IconRadius = 18.f;
constexpr float LineGap = 1.25f; // line height over character size
constexpr float ButtonWidth = 100.f;
constexpr float ButtonHeight = 32.f;
constexpr float ButtonGap = 12.f;
constexpr float MinimumWidth = 360.f;
constexpr float MaximumTextWidth = 720.f;
constexpr float ScreenMargin = 20.f;

const sf::Color Shade(0, 0, 0, 110);
const sf::Color FrameColour(236, 236, 232);
const sf::Color FrameOutline(70, 70, 80);
const sf::Color TitleBarColour(44, 62, 104);
const sf::Color IconColour(40, 96, 200);
const sf::Color TextColour(20, 20, 24);
const sf::Color ButtonColour(212, 212, 208);
const sf::Color ButtonHoverColour(228, 232, 244);
const sf::Color ButtonOutline(120, 120, 128);
const sf::Color FocusOutline(40, 96, 200);

MessageBox::Host& host()
{
    static MessageBox::Host theHost;
    return theHost;
}
} // namespace

void MessageBox::setHost(Host newHost)
{
    host() = std::move(newHost);
}

MessageBox::MessageBox(const std::string& title, const std::string& text, MessageBoxButtons buttons, bool english,
                       const sf::Font& font)
    : m_font(&font)
    , m_choice(buttons)
    , m_textBytes(text)
    , m_title(Util::String::fromWindows1252(title), font, TitleSize)
    , m_icon(IconRadius)
    , m_iconMark("?", font, 26)
{
    if (buttons == MessageBoxButtons::YesNo)
        m_captions = {english ? "Yes" : "S\xed", "No"};
    else
        m_captions = {english ? "OK" : "Aceptar"};

    m_frame.setFillColor(FrameColour);
    m_frame.setOutlineColor(FrameOutline);
    m_frame.setOutlineThickness(1.f);
    m_titleBar.setFillColor(TitleBarColour);
    m_title.setFillColor(sf::Color::White);
    m_icon.setFillColor(IconColour);
    m_iconMark.setFillColor(sf::Color::White);
    m_iconMark.setStyle(sf::Text::Bold);
}

float MessageBox::textWidth(const std::string& line, unsigned size) const
{
    return sf::Text(Util::String::fromWindows1252(line), *m_font, size).getLocalBounds().width;
}

std::vector<std::string> MessageBox::wrapLines(const std::string& text, float maxWidth,
                                               const std::function<float(const std::string&)>& width)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);)
    {
        std::string line;
        std::istringstream words(paragraph);
        for (std::string word; words >> word;)
        {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (line.empty() || width(longer) <= maxWidth)
                line = longer;
            else
            {
                lines.push_back(line);
                line = word;
            }
        }
        lines.push_back(line);
    }
    if (!text.empty() && text.back() == '\n')
        lines.push_back("");
    return lines;
}

void MessageBox::layout(sf::Vector2u windowSize)
{
    const sf::Vector2f window(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
    const float textLeft = Padding + 2.f * IconRadius + Padding;
    const float roomForText = std::max(100.f, window.x - 2.f * ScreenMargin - textLeft - Padding);
    const float wrapWidth = std::min(MaximumTextWidth, roomForText);
    const std::vector<std::string> lines =
        wrapLines(m_textBytes, wrapWidth, [this](const std::string& line) { return textWidth(line, TextSize); });

    float widest = 0.f;
    for (const std::string& line : lines)
        widest = std::max(widest, textWidth(line, TextSize));
    const float buttonsWidth =
        static_cast<float>(m_captions.size()) * ButtonWidth + static_cast<float>(m_captions.size() - 1) * ButtonGap;
    const float width = std::max({MinimumWidth, textLeft + widest + Padding,
                                  m_title.getLocalBounds().width + 2.f * Padding, buttonsWidth + 2.f * Padding});
    const float lineHeight = std::round(static_cast<float>(TextSize) * LineGap);
    const float textHeight = std::max(2.f * IconRadius, lineHeight * static_cast<float>(lines.size()));
    const float height = TitleBarHeight + Padding + textHeight + Padding + ButtonHeight + Padding;

    const sf::Vector2f corner(std::round((window.x - width) / 2.f), std::round((window.y - height) / 2.f));
    m_frame.setSize({width, height});
    m_frame.setPosition(corner);
    m_titleBar.setSize({width, TitleBarHeight});
    m_titleBar.setPosition(corner);
    const sf::FloatRect titleBounds = m_title.getLocalBounds();
    m_title.setPosition(std::round(corner.x + Padding - titleBounds.left),
                        std::round(corner.y + (TitleBarHeight - titleBounds.height) / 2.f - titleBounds.top));

    const float bodyTop = corner.y + TitleBarHeight + Padding;
    m_icon.setPosition(corner.x + Padding, bodyTop);
    const sf::FloatRect markBounds = m_iconMark.getLocalBounds();
    m_iconMark.setPosition(std::round(corner.x + Padding + IconRadius - markBounds.left - markBounds.width / 2.f),
                           std::round(bodyTop + IconRadius - markBounds.top - markBounds.height / 2.f));

    m_lines.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        sf::Text line(Util::String::fromWindows1252(lines[i]), *m_font, TextSize);
        line.setFillColor(TextColour);
        line.setPosition(corner.x + textLeft, bodyTop + lineHeight * static_cast<float>(i));
        m_lines.push_back(line);
    }

    m_buttonAreas.clear();
    m_buttonTexts.clear();
    const float buttonTop = corner.y + height - Padding - ButtonHeight;
    float left = corner.x + width - Padding - buttonsWidth;
    for (const std::string& caption : m_captions)
    {
        m_buttonAreas.emplace_back(left, buttonTop, ButtonWidth, ButtonHeight);
        sf::Text text(Util::String::fromWindows1252(caption), *m_font, ButtonTextSize);
        text.setFillColor(TextColour);
        const sf::FloatRect bounds = text.getLocalBounds();
        text.setPosition(std::round(left + (ButtonWidth - bounds.width) / 2.f - bounds.left),
                         std::round(buttonTop + (ButtonHeight - bounds.height) / 2.f - bounds.top));
        m_buttonTexts.push_back(text);
        left += ButtonWidth + ButtonGap;
    }
    m_choice.setButtonAreas(m_buttonAreas);
}

void MessageBox::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(m_frame, states);
    target.draw(m_titleBar, states);
    target.draw(m_title, states);
    target.draw(m_icon, states);
    target.draw(m_iconMark, states);
    for (const sf::Text& line : m_lines)
        target.draw(line, states);
    for (std::size_t i = 0; i < m_buttonAreas.size(); ++i)
    {
        const sf::FloatRect& area = m_buttonAreas[i];
        sf::RectangleShape button({area.width, area.height});
        button.setPosition(area.left, area.top);
        button.setFillColor(m_choice.getHovered() == i ? ButtonHoverColour : ButtonColour);
        const bool focused = m_choice.getFocus() == i;
        button.setOutlineColor(focused ? FocusOutline : ButtonOutline);
        button.setOutlineThickness(focused ? 2.f : 1.f);
        target.draw(button, states);
        target.draw(m_buttonTexts[i], states);
    }
}

MessageBoxAnswer MessageBox::show(const std::string& title, const std::string& text, MessageBoxButtons buttons,
                                  bool english)
{
    const Host& current = host();
    if (!current.window || !current.window->isOpen() || !current.font)
    {
        // Nowhere to ask: the box takes its safe answer, and says so.
        std::cerr << title << ": " << text << std::endl;
        return MessageBoxChoice(buttons).getCancelAnswer();
    }
    sf::RenderWindow& window = *current.window;

    // Freeze what the screens show now.
    if (current.drawScreens)
        current.drawScreens();
    sf::Texture frozen;
    const sf::Vector2u size = window.getSize();
    sf::Sprite frozenSprite;
    if (frozen.create(size.x, size.y))
    {
        frozen.update(window);
        frozenSprite.setTexture(frozen, true);
    }
    const sf::Vector2f frozenSize(static_cast<float>(size.x), static_cast<float>(size.y));

    MessageBox box(title, text, buttons, english, *current.font);
    const sf::View previousView = window.getView();
    const sf::Vector2i pointerAtOpen = sf::Mouse::getPosition(window);
    bool pointerMoved = false;
    sf::Vector2u laidOutFor;
    bool closed = false;
    while (!box.m_choice.isAnswered())
    {
        const sf::Vector2u now = window.getSize();
        if (now != laidOutFor)
        {
            box.layout(now);
            laidOutFor = now;
        }
        sf::Event event;
        while (!box.m_choice.isAnswered() && window.pollEvent(event))
        {
            if (event.type == sf::Event::Closed)
                closed = true;
            else if (event.type == sf::Event::MouseMoved)
                pointerMoved = true;
            box.m_choice.handleEvent(event);
        }

        const sf::Vector2f pixels(static_cast<float>(now.x), static_cast<float>(now.y));
        window.setView(sf::View(sf::FloatRect(0.f, 0.f, pixels.x, pixels.y)));
        window.clear(sf::Color::Black);
        frozenSprite.setScale(pixels.x / frozenSize.x, pixels.y / frozenSize.y);
        window.draw(frozenSprite);
        sf::RectangleShape shade(pixels);
        shade.setFillColor(Shade);
        window.draw(shade);
        window.draw(box);
        window.display();
    }
    window.setView(previousView);
    // The box took the close request; the game still ends on it.
    if (closed)
        window.close();
    if (current.closed)
        current.closed();
    const sf::Vector2i pointer = sf::Mouse::getPosition(window);
    if (window.isOpen() && (pointerMoved || pointer != pointerAtOpen) && current.pointerMoved)
        current.pointerMoved(pointer);
    return box.m_choice.getAnswer();
}
