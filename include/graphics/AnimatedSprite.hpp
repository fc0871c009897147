#ifndef QUARROWIND_ANIMATEDSPRITE_HPP
#define QUARROWIND_ANIMATEDSPRITE_HPP

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transformable.hpp>

#include <cstdint>
#include <string>
#include <vector>

class LitCells;
class TextureResource;

// Frames laid out left to right, then top to bottom, on one texture, played
// at a frame rate between a start and an end frame. A value: copies share the
// diffuse texture and the normal map, which the texture cache (or whoever set
// them) keeps alive.
class AnimatedSprite : public sf::Drawable, public sf::Transformable
{
public:
    struct Animation
    {
        std::string name;
        std::int16_t start = 0;
        std::int16_t end = 0;
        bool loop = false;
    };

    // What an animation file says, checked and clamped, before any texture
    // is loaded. Texture paths already carry the file's folder.
    struct FileContents
    {
        std::vector<Animation> animations;
        std::uint8_t frameCount = 0;
        sf::Vector2u frameSize;
        // Frame-size components that were out of range take the texture's.
        bool frameWidthFromTexture = false;
        bool frameHeightFromTexture = false;
        float frameRate = 0.f;
        std::string texture;
        std::string normalMap;
        bool valid = false; // false: the text was no usable JSON object
        std::string path;   // the file it came from, for messages
    };

    // Faster than this would only repeat frames within one logic step.
    static constexpr float MaxFrameRate = 1000.f;
    // No texture is larger; a bigger frame side is a broken file.
    static constexpr unsigned MaxFrameSide = 16384;

    AnimatedSprite();
    explicit AnimatedSprite(const sf::Texture& texture);
    // Reads the animation file as readFile does; the textures come from the
    // cache.
    AnimatedSprite(const std::string& path, TextureResource& textures);
    // From a file read before; the textures come from the cache.
    AnimatedSprite(const FileContents& contents, TextureResource& textures);

    // Reads and parses an animation file; a missing, unreadable or empty
    // file stops the program.
    static FileContents readFile(const std::string& path);
    // Reads the JSON text of an animation file; every problem is written to
    // standard error on a line that begins with the path.
    static FileContents parseFile(const std::string& path, const std::string& jsonText);

    // Advances the frames by the time passed; at its end frame a sprite that
    // does not loop holds it.
    void update(float dt);
    // Plays from start to end (-1: the last frame); a range of one frame shows
    // that frame still. Both must be below the frame count.
    void play(std::int16_t start = 0, std::int16_t end = -1);
    // A named animation of the file, with its own looping.
    void play(Animation animation);
    // Shows that frame now; the frame size must be set and fit the texture.
    void setFrame(std::uint8_t index);
    // Frames per second, not below 0; 0 holds the current frame.
    void setFrameRate(float rate);

    // The lighting program to draw with; null draws the plain sprite.
    void setShader(sf::Shader* shader) { m_shader = shader; }
    sf::Shader* getShader() const { return m_shader; }
    // Drawn with the cells' program for just the lights that reach it in
    // place of its own six-light one (null: its own). Still: a picture as
    // large as the room that is opaque and never changes, drawn strip by
    // strip, its unlit strips copied.
    void setLitCells(const LitCells* cells, bool still = false)
    {
        m_litCells = cells;
        m_litCellsStill = still;
    }
    // Kept by reference: the texture must outlive the sprite and its copies.
    void setNormalMap(const sf::Texture& normalMap) { m_normalMap = &normalMap; }
    // An empty texture when none was set.
    const sf::Texture& getNormalMap() const;
    // Also the size of the texture rectangle shown from the next frame on.
    void setFrameSize(sf::Vector2u size);
    sf::Vector2u getFrameSize() const { return m_frameSize; }
    void setFrameCount(std::uint8_t count) { m_frameCount = count; }
    std::uint8_t getFrameCount() const { return m_frameCount; }
    void setLoop(bool loop) { m_loop = loop; }
    bool isLooping() const { return m_loop; }
    // Holds the current frame; resume goes on from it.
    void pause() { m_playing = false; }
    void resume() { m_playing = true; }
    bool isPlaying() const { return m_playing; }

    // The sprite drawn; its texture rectangle shows the current frame.
    sf::Sprite& getSprite() { return m_sprite; }
    const sf::Sprite& getSprite() const { return m_sprite; }
    // The named animations of the animation file, in its order.
    const std::vector<Animation>& getAnimations() const { return m_animations; }

    std::uint8_t getCurrentFrame() const { return m_currentFrame; }
    std::uint8_t getStartFrame() const { return m_startFrame; }
    std::uint8_t getEndFrame() const { return m_endFrame; }
    float getFrameRate() const { return m_frameRate; }
    // Time gathered toward the next frame.
    float getElapsedTime() const { return m_elapsedTime; }
    const sf::IntRect& getTextureRect() const { return m_textureRect; }
    // The whole texture's, every frame on it.
    sf::Vector2u getTextureSize() const { return m_textureSize; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void apply(const FileContents& contents, TextureResource& textures);

    sf::Sprite m_sprite;
    const sf::Texture* m_normalMap; // null: none named
    sf::Shader* m_shader;
    const LitCells* m_litCells = nullptr;
    bool m_litCellsStill = false;
    sf::Vector2u m_frameSize;
    sf::IntRect m_textureRect;
    sf::Vector2u m_textureSize;
    std::uint8_t m_frameCount;
    std::uint8_t m_currentFrame;
    std::uint8_t m_startFrame;
    std::uint8_t m_endFrame;
    float m_frameRate;
    float m_elapsedTime;
    bool m_loop;
    bool m_playing;
    std::vector<Animation> m_animations;
};

#endif
