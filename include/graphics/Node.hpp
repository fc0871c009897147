#ifndef QUARROWIND_NODE_HPP
#define QUARROWIND_NODE_HPP

#include "BodyOwner.hpp"
#include "CollisionWorld.hpp"
#include "Command.hpp"
#include "Observer.hpp"
#include "PickUpFilter.hpp"
#include "Subject.hpp"
#include "Trackable.hpp"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/NonCopyable.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NodeHooks;
class Scene;
struct Camera;

// One element of a room's tree: it places and draws a drawable that it does
// not own, carries the category bits, runs the commands addressed to them and
// relays what its collision body reports, adding its own category and the
// body's centre. A node owns its children and nothing else.
class Node : public sf::Transformable,
             public sf::Drawable,
             public Subject,
             public Observer,
             public BodyOwner,
             public Trackable,
             private sf::NonCopyable
{
public:
    using Ptr = std::unique_ptr<Node>;

    explicit Node(const std::string& name = std::string());
    ~Node() override;

    // The child joins this node's scene; a camera it brings becomes the
    // scene's while the scene still has its default one.
    void attachChild(Ptr child);
    // Direct children only; null when the node is not one of them.
    Ptr detachChild(const Node& node);
    // Direct children first, then each child's subtree in order.
    Node* findChild(const std::string& name) const;

    sf::Vector2f getWorldPosition() const override;
    // This node's transform combined with every parent's, root first.
    sf::Transform getWorldTransform() const;

    // Marks the previous body deleted and cuts its link to this node, then
    // links the new one, moves it to the node and observes it.
    void setCollisionBody(CollisionWorld::Body* body);
    CollisionWorld::Body* getCollisionBody() const { return m_collisionBody; }
    // A body being destroyed tells its node; the link is cleared only when it
    // is still this node's body.
    void onBodyDestroyed(const CollisionWorld::Body& body) override;
    // Placed at the body's point, given in the world.
    void followBody(sf::Vector2f topLeft) override;

    // A change of a DraggedBy bit is reported as the start or end of a drag.
    void setCategory(std::uint32_t category) override;
    std::uint32_t getCategory() const override { return m_category; }

    const sf::Drawable* getDrawable() const { return m_drawable; }
    // Not owned: the controller that made the drawable keeps it alive.
    void setDrawable(const sf::Drawable* drawable) { m_drawable = drawable; }
    std::int32_t getSubType() const override { return m_subType; }
    // What the category leaves open: a block's lock kind, an item's code.
    void setSubType(std::int32_t subType) { m_subType = subType; }
    void setBlendMode(const sf::BlendMode& blendMode) { m_blendMode = blendMode; }
    const sf::BlendMode& getBlendMode() const { return m_blendMode; }

    const std::string& getName() const { return m_name; }
    // Null for a layer and for a node attached nowhere.
    Node* getParent() const { return m_parent; }
    Scene* getScene() const { return m_scene; }
    // Set by the scene for its layers; children take it when attached.
    void setScene(Scene* scene) { m_scene = scene; }
    Camera* getCamera() const { return m_camera; }
    // A camera this node brings; the scene adopts it when the node joins one
    // that still has the default camera. Not owned.
    void setCamera(Camera* camera) { m_camera = camera; }
    const std::vector<Ptr>& getChildren() const { return m_children; }
    // Order of construction, for sorting nodes the same way in every run.
    std::uint64_t getCreationIndex() const { return m_creationIndex; }

    // Runs the command here when the categories meet, then in the children
    // that exist when the pass reaches this node.
    void onCommand(const Command& command, float dt);

    // Followed where it stands in its parent, at its body's carried speed.
    sf::Vector2f getTrackedPosition() const override { return getPosition(); }
    bool getTrackedVelocity(sf::Vector2f& velocity) const override;

    // Sends through this node's own subject with the node as sender.
    void notify(const Notification& notification);

    void onNotify(const Subject* sender, const Notification& notification) override;

    // Seeds this file's generator (the surprise power-up's draw).
    static void seedRandom(std::uint32_t seed);

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // The scene's, or the neutral ones outside a scene.
    const NodeHooks& hooks() const;
    sf::Vector2f getBodyCentre() const;
    void relayNodeEvent(Notification notification);
    void relayPlayerEvent(Notification notification);
    void relayPickUp(const Notification& contact);

    std::vector<Ptr> m_children;
    Node* m_parent = nullptr;
    std::string m_name;
    Scene* m_scene = nullptr;
    Camera* m_camera = nullptr;
    const sf::Drawable* m_drawable = nullptr;
    CollisionWorld::Body* m_collisionBody = nullptr;
    std::uint32_t m_category = 0;
    std::int32_t m_subType = 0;
    PickUpFilter m_pickUpFilter;
    sf::BlendMode m_blendMode = sf::BlendAlpha;
    std::uint64_t m_creationIndex;
};

#endif
