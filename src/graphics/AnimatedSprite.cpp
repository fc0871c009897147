#include "AnimatedSprite.hpp"

#include "LitCells.hpp"
#include "TextureResource.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace
{
// Made once: every sprite with a lighting program sets it at every draw.
const std::string xNormMultiplierUniform = "u_xNormMultiplier";

// What a sprite without a normal map hands its program: no texture at all.
const sf::Texture& noTexture()
{
    // SFML's shader keeps a pointer to the texture it is given, and draw stores this address as
    // well, so it must be a lasting object and not a temporary.
    static const sf::Texture none;
    return none;
}

// Whole part of a JSON number, held inside [low, high]; reports whether it
// had to be moved there.
long clampedWhole(double value, long low, long high, bool& clamped)
{
    // The fraction goes first, so 3.9 becomes 3, and -0.5 counts as 0 without being reported. The
    // negated test also catches NaN, which compares false with everything and ends up as low.
    const double whole = std::trunc(value);
    clamped = true;
    if (!(whole >= static_cast<double>(low)))
        return low;
    if (whole > static_cast<double>(high))
        return high;
    clamped = false;
    return static_cast<long>(whole);
}

// The numbers of a "w,h" text, split like every comma list of the game: no
// comma means no numbers, and an empty last token is not one. Numbers that do
// not fit a float come back as infinity, so the caller sees them as too big.
std::vector<double> commaNumbers(const std::string& text)
{
    std::vector<double> values;
    if (text.find(',') == std::string::npos)
        return values;
    std::istringstream stream(text);
    std::string token;
    while (std::getline(stream, token, ','))
    {
        const char* begin = token.c_str();
        char* end = nullptr;
        double value = std::strtod(begin, &end);
        if (end == begin)
            value = 0.0;
        else if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
            value = value < 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        values.push_back(value);
    }
    return values;
}

std::string folderOf(const std::string& path)
{
    // "a/b.json" gives "a/"; a path without a slash gives an empty folder, which leaves texture
    // names as written.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const picojson::value* member(const picojson::object& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

template <typename T>
const T* memberAs(const picojson::object& object, const char* key)
{
    // A wrong type is treated like a missing key. The pointer leads into the parsed tree, so it is
    // usable only while that tree exists.
    const picojson::value* value = member(object, key);
    return value && value->is<T>() ? &value->get<T>() : nullptr;
}

void readAnimations(const std::string& path, const picojson::object& root,
                    std::vector<AnimatedSprite::Animation>& animations)
{
    const picojson::array* list = memberAs<picojson::array>(root, "Animations");
    if (!list)
        return;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const picojson::value& element = (*list)[i];
        if (!element.is<picojson::object>())
        {
            std::cerr << path << ": animation " << i << " is not an object, skipped" << std::endl;
            continue;
        }
        const picojson::object& object = element.get<picojson::object>();
        AnimatedSprite::Animation animation;
        if (const std::string* name = memberAs<std::string>(object, "Name"))
            animation.name = *name;
        bool clamped = false;
        if (const double* start = memberAs<double>(object, "Start"))
        {
            animation.start = static_cast<std::int16_t>(clampedWhole(*start, 0, 32767, clamped));
            if (clamped)
                std::cerr << path << ": animation \"" << animation.name << "\" start " << *start
                          << " out of range, using " << animation.start << std::endl;
        }
        if (const double* end = memberAs<double>(object, "End"))
        {
            // -1 means "to the last frame".
            animation.end = static_cast<std::int16_t>(clampedWhole(*end, -1, 32767, clamped));
            if (clamped)
                std::cerr << path << ": animation \"" << animation.name << "\" end " << *end << " out of range, using "
                          << animation.end << std::endl;
        }
        if (const bool* loop = memberAs<bool>(object, "Loop"))
            animation.loop = *loop;
        animations.push_back(animation);
    }
}

// Start and end must name frames of the strip, or playing the animation
// would stop the program.
void fitAnimations(const std::string& path, AnimatedSprite::FileContents& contents)
{
    // Needs the final frameCount, so parseFile calls this last. With 8 frames the last index is 7;
    // an end of -1 lies below it and stays for play to resolve.
    if (contents.frameCount == 0)
        return;
    const std::int16_t last = static_cast<std::int16_t>(contents.frameCount - 1);
    for (AnimatedSprite::Animation& animation : contents.animations)
    {
        if (animation.start > last)
        {
            std::cerr << path << ": animation \"" << animation.name << "\" start " << animation.start
                      << " beyond the last frame, using " << last << std::endl;
            animation.start = last;
        }
        if (animation.end > last)
        {
            std::cerr << path << ": animation \"" << animation.name << "\" end " << animation.end
                      << " beyond the last frame, using " << last << std::endl;
            animation.end = last;
        }
    }
}

void readFrameSize(const std::string& path, const std::string& text, AnimatedSprite::FileContents& contents)
{
    const std::vector<double> values = commaNumbers(text);
    double width = 0.0, height = 0.0;
    if (values.size() == 1)
        width = values[0];
    else if (values.size() == 2)
        width = values[0], height = values[1];

    const auto usable = [](double side) {
        return side >= 0.0 && side <= static_cast<double>(AnimatedSprite::MaxFrameSide);
    };
    contents.frameWidthFromTexture = !usable(width);
    contents.frameHeightFromTexture = !usable(height);
    if (contents.frameWidthFromTexture || contents.frameHeightFromTexture)
        std::cerr << path << ": frame size \"" << text << "\" out of range, using the texture's size" << std::endl;
    contents.frameSize.x = contents.frameWidthFromTexture ? 0u : static_cast<unsigned>(width);
    contents.frameSize.y = contents.frameHeightFromTexture ? 0u : static_cast<unsigned>(height);
}
} // namespace

AnimatedSprite::AnimatedSprite()
    : m_normalMap(nullptr)
    , m_shader(nullptr)
    , m_frameCount(0)
    , m_currentFrame(0)
    , m_startFrame(0)
    , m_endFrame(0)
    , m_frameRate(0.f)
    , m_elapsedTime(0.f)
    , m_loop(false)
    , m_playing(false)
{
}

AnimatedSprite::AnimatedSprite(const sf::Texture& texture) : AnimatedSprite()
{
    // The true argument makes the sprite show the whole texture. The frame count stays 0, so play
    // and setFrame would assert.
    m_sprite.setTexture(texture, true);
    m_textureSize = texture.getSize();
}

AnimatedSprite::AnimatedSprite(const std::string& path, TextureResource& textures) : AnimatedSprite()
{
    apply(readFile(path), textures);
}

AnimatedSprite::AnimatedSprite(const FileContents& contents, TextureResource& textures) : AnimatedSprite()
{
    apply(contents, textures);
}

AnimatedSprite::FileContents AnimatedSprite::parseFile(const std::string& path, const std::string& jsonText)
{
    FileContents contents;
    picojson::value root;
    const std::string error = Util::Json::parse(root, jsonText);
    if (!error.empty())
    {
        std::cerr << "Animated Sprite: " << error << std::endl;
        return contents;
    }
    if (!root.is<picojson::object>())
    {
        std::cerr << path << ": the animation file does not hold a JSON object" << std::endl;
        return contents;
    }
    contents.valid = true;
    contents.path = path;
    const picojson::object& object = root.get<picojson::object>();
    const std::string folder = folderOf(path);

    readAnimations(path, object, contents.animations);

    if (const double* count = memberAs<double>(object, "FrameCount"))
    {
        bool clamped = false;
        contents.frameCount = static_cast<std::uint8_t>(clampedWhole(*count, 0, 255, clamped));
        if (clamped)
            std::cerr << path << ": frame count " << *count << " out of range, using "
                      << static_cast<int>(contents.frameCount) << std::endl;
    }
    else
        std::cerr << path << " missing frame count" << std::endl;

    if (const std::string* size = memberAs<std::string>(object, "FrameSize"))
        readFrameSize(path, *size, contents);
    else
        std::cerr << path << " missing frame size" << std::endl;

    if (const double* rate = memberAs<double>(object, "FrameRate"))
    {
        // A negative rate would run frames backwards for ever, a huge one
        // makes a frame shorter than the float clock can count.
        contents.frameRate = static_cast<float>(*rate);
        if (!(*rate >= 0.0) || *rate > MaxFrameRate)
        {
            contents.frameRate = *rate > MaxFrameRate ? MaxFrameRate : 0.f;
            std::cerr << path << ": frame rate " << *rate << " out of range, using " << contents.frameRate << std::endl;
        }
    }
    else
        std::cerr << path << " missing frame rate" << std::endl;

    if (const std::string* texture = memberAs<std::string>(object, "Texture"))
        contents.texture = folder + *texture;
    else
        std::cerr << path << " missing texture name" << std::endl;

    if (const std::string* normalMap = memberAs<std::string>(object, "NormalMap"))
        contents.normalMap = folder + *normalMap;

    fitAnimations(path, contents);
    return contents;
}

AnimatedSprite::FileContents AnimatedSprite::readFile(const std::string& path)
{
    std::ifstream file(path);
    // A missing or empty file is asserted on, unlike bad JSON, which parseFile logs and answers
    // with contents that apply skips.
    GAME_ASSERT(file.good());
    GAME_ASSERT(Util::File::validLength(file));
    const std::string jsonString = Util::File::joinLines(file);
    GAME_ASSERT(!jsonString.empty());
    file.close();
    return parseFile(path, jsonString);
}

const sf::Texture& AnimatedSprite::getNormalMap() const
{
    return m_normalMap ? *m_normalMap : noTexture();
}

void AnimatedSprite::apply(const FileContents& contents, TextureResource& textures)
{
    if (!contents.valid)
        return;
    const std::string& path = contents.path;

    m_animations = contents.animations;
    m_frameCount = contents.frameCount;
    m_frameRate = contents.frameRate;
    m_frameSize = contents.frameSize;

    if (!contents.texture.empty())
    {
        const sf::Texture& texture = textures.get(contents.texture);
        m_sprite.setTexture(texture, true);
        m_textureSize = texture.getSize();
        if (contents.frameWidthFromTexture)
            m_frameSize.x = m_textureSize.x;
        if (contents.frameHeightFromTexture)
            m_frameSize.y = m_textureSize.y;
        if (m_frameSize.x > m_textureSize.x || m_frameSize.y > m_textureSize.y)
        {
            std::cerr << path << ": frame size " << m_frameSize.x << "," << m_frameSize.y << " larger than the texture "
                      << m_textureSize.x << "," << m_textureSize.y << ", clamped" << std::endl;
            m_frameSize.x = std::min(m_frameSize.x, m_textureSize.x);
            m_frameSize.y = std::min(m_frameSize.y, m_textureSize.y);
        }
    }
    m_textureRect.width = static_cast<int>(m_frameSize.x);
    m_textureRect.height = static_cast<int>(m_frameSize.y);

    if (!contents.normalMap.empty())
        m_normalMap = &textures.get(contents.normalMap);
}

void AnimatedSprite::update(float dt)
{
    if (!m_playing)
        return;

    m_elapsedTime += dt;
    const float frameTime = m_frameRate > 0.f ? 1.f / m_frameRate : std::numeric_limits<float>::infinity();
    while (m_elapsedTime >= frameTime)
    {
        if (m_currentFrame >= m_endFrame && !m_loop)
            break;
        // A frame too short to count against the time gathered would never
        // end the loop.
        if (m_elapsedTime - frameTime >= m_elapsedTime)
        {
            m_elapsedTime = 0.f;
            break;
        }

        m_textureRect.left += static_cast<int>(m_frameSize.x);
        if (m_textureRect.left + m_textureRect.width > static_cast<int>(m_textureSize.x))
        {
            m_textureRect.left = 0;
            m_textureRect.top += static_cast<int>(m_frameSize.y);
        }
        ++m_currentFrame;
        m_elapsedTime -= frameTime;

        if (m_currentFrame > m_endFrame)
            setFrame(m_startFrame);
    }
    m_sprite.setTextureRect(m_textureRect);
}

void AnimatedSprite::play(std::int16_t start, std::int16_t end)
{
    GAME_ASSERT(start < m_frameCount && (end < m_frameCount));
    m_startFrame = static_cast<std::uint8_t>(start);
    m_currentFrame = static_cast<std::uint8_t>(start);
    // Equal values hold a single frame, and update then returns at once. The comparison uses the
    // end as passed in, before a negative one is turned into the last frame, which is 7 for 8
    // frames.
    m_playing = start != end;
    m_endFrame = end < 0 ? static_cast<std::uint8_t>(m_frameCount - 1) : static_cast<std::uint8_t>(end);
    setFrame(static_cast<std::uint8_t>(start));
}

void AnimatedSprite::play(Animation animation)
{
    // The other play doesn't touch m_loop, so calling it directly keeps the loop setting of the
    // animation before.
    m_loop = animation.loop;
    play(animation.start, animation.end);
}

void AnimatedSprite::setFrame(std::uint8_t index)
{
    GAME_ASSERT(index < m_frameCount);
    // position is the number of frames in a row. With 4 per row, index 5 lands in column 1 of row
    // 1, one frame width from the left and one frame height down. A zero frame width gives 0,
    // which the assert catches before the modulo and division.
    const unsigned position = m_frameSize.x > 0 ? m_textureSize.x / m_frameSize.x : 0u;
    GAME_ASSERT(position > 0);
    m_textureRect.left = static_cast<int>(m_frameSize.x * (index % position));
    m_textureRect.top = static_cast<int>(m_frameSize.y * (index / position));
    m_sprite.setTextureRect(m_textureRect);
    m_currentFrame = index;
}

void AnimatedSprite::setFrameRate(float rate)
{
    GAME_ASSERT(rate >= 0.f);
    m_frameRate = rate;
}

void AnimatedSprite::setFrameSize(sf::Vector2u size)
{
    // Changes the size of the rectangle only. Its left and top still come from the old size until
    // the next setFrame works them out again.
    m_frameSize = size;
    m_textureRect.width = static_cast<int>(size.x);
    m_textureRect.height = static_cast<int>(size.y);
}

void AnimatedSprite::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (m_shader && m_litCells)
    {
        static const std::string inverseWorldView = "u_inverseWorldViewMatrix";
        states.transform *= getTransform();
        const auto setLitUniforms = [&](sf::Shader& program) {
            program.setUniform("u_normalMap", getNormalMap());
            if (const sf::Texture* diffuse = m_sprite.getTexture())
                program.setUniform("u_diffuseMap", *diffuse);
            program.setUniform(xNormMultiplierUniform, getScale().x);
            // What the room's layers leave in the shared program: their
            // nodes sit at the origin.
            if (&program != m_shader)
                program.setUniform(inverseWorldView, sf::Glsl::Mat4(sf::Transform::Identity));
        };
        const auto drawWith = [&](sf::RenderTarget& into, sf::Shader& program, const sf::FloatRect&,
                                  const sf::BlendMode* blend) {
            setLitUniforms(program);
            sf::RenderStates drawn = states;
            drawn.shader = &program;
            if (blend)
                drawn.blendMode = *blend;
            into.draw(m_sprite, drawn);
        };
        // Only a picture that stays as it is may be copied.
        LitCells::Still still;
        still.diffuse = m_sprite.getTexture();
        still.normalMap = &getNormalMap();
        still.textureRect = m_sprite.getTextureRect();
        still.transform = states.transform;
        still.xNormMultiplier = getScale().x;
        still.blendMode = states.blendMode;
        if (m_litCellsStill)
        {
            // The inner sprite's quad, as the sprite itself makes it.
            const sf::FloatRect bounds = m_sprite.getLocalBounds();
            const sf::IntRect rect = m_sprite.getTextureRect();
            const float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
            const float right = left + static_cast<float>(rect.width), bottom = top + static_cast<float>(rect.height);
            const sf::Color colour = m_sprite.getColor();
            const sf::Vertex quad[4] = {sf::Vertex({0.f, 0.f}, colour, {left, top}),
                                        sf::Vertex({bounds.width, 0.f}, colour, {right, top}),
                                        sf::Vertex({bounds.width, bounds.height}, colour, {right, bottom}),
                                        sf::Vertex({0.f, bounds.height}, colour, {left, bottom})};
            sf::RenderStates inner = states;
            inner.transform *= m_sprite.getTransform();
            const std::vector<LitCells::Quads> sets = {{quad, 4, m_sprite.getTexture()}};
            m_litCells->drawQuads(
                target, inner, sets, [&](sf::Shader& program, std::size_t) { setLitUniforms(program); }, &still);
        }
        else
            m_litCells->drawPiece(target, *m_shader, states.transform.transformRect(m_sprite.getLocalBounds()),
                                  drawWith);
        return;
    }
    if (m_shader)
    {
        m_shader->setUniform("u_normalMap", getNormalMap());
        // Without a texture there is nothing to name; the sprite draws nothing.
        if (const sf::Texture* diffuse = m_sprite.getTexture())
            m_shader->setUniform("u_diffuseMap", *diffuse);
        m_shader->setUniform(xNormMultiplierUniform, getScale().x);
    }
    states.transform *= getTransform();
    states.shader = m_shader;
    target.draw(m_sprite, states);
}
