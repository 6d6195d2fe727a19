"""Movement content: the player character as it walks.

The player's root carries the joystick walk (ThirdPersonUserControl, tuned and held until the
start button by CharacterMovementController), the humanoid mover that animates it, and the
navigation pair for the last walk of a level (NavMeshAgent and AICharacterControl, switched off
during play). Its children are the animated model (Animator, AnimationHandler, hand IK), the
ground probe, the "CoinPicker" trigger that coins look for, and the head point coins fly to.

The carrying parts of the player (its stack, holder point and worker line) come from the
production content's player(); this module runs first (extensions load in name order) and adds
the walking to that same object, so there is one player.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

LAYER_GROUND = 12
FORWARD_SPEED = 5.0   # metres per second at full stick
TURN_SPEED = 720.0    # degrees per second toward the stick
RADIUS = 0.4          # the player's capsule, also its navigation radius


SHIRT, TROUSERS, SKIN, HAT = "#e94b3c", "#2f4f7f", "#f2c29b", "#ffffff"


def body(g):
    """A cook made of primitives; arms hang from the shoulders and legs from the hips, so the
    rig can swing them about those points."""
    def limb(name, id_, pos, size, colour):
        return g.obj(name, id_=id_, pos=pos,
                     comps=[g.model("Capsule", size, colour, [0, -size[1] / 2, 0])])
    return [
        limb("LegL", "playerLegL", [-0.16, 0.8, 0], [0.26, 0.8, 0.26], TROUSERS),
        limb("LegR", "playerLegR", [0.16, 0.8, 0], [0.26, 0.8, 0.26], TROUSERS),
        g.obj("Body", id_="playerBody", pos=[0, 0.8, 0], children=[
            g.obj("Torso", comps=[g.model("Capsule", [0.62, 0.75, 0.45], SHIRT, [0, 0.35, 0])]),
            g.obj("HeadModel", id_="playerHeadModel", pos=[0, 0.95, 0], children=[
                g.obj("Face", comps=[g.model("Sphere", [0.42, 0.42, 0.42], SKIN)]),
                g.obj("Hat", pos=[0, 0.24, 0], comps=[g.model("Cylinder", [0.36, 0.22, 0.36], HAT)]),
            ]),
            limb("ArmL", "playerArmL", [-0.38, 0.62, 0], [0.18, 0.6, 0.18], SHIRT),
            limb("ArmR", "playerArmR", [0.38, 0.62, 0], [0.18, 0.6, 0.18], SHIRT),
        ]),
    ]


def walking_parts(g):
    comps = [
        g.comp("CharacterMovementController", {
            "Target_Parent": g.ref("player"),
            "Farward_Speed": FORWARD_SPEED, "Horizonal_Speed": FORWARD_SPEED,
            "Turn_Speed": TURN_SPEED, "MaxTurnAngle": 180,
            "Player_AnimationHandler": g.ref("playerModel", "AnimationHandler"),
            "AI_AnimationHandler": g.ref("playerModel", "AnimationHandler"),
            "_Gound_raycaster": g.ref("groundProbe", "RayCaster"),
            "CurrentSpeed": 1.0, "gravity": -9.81, "JumpVelocity": 20,
        }),
        g.comp("ThirdPersonUserControl", {"forwardSpeed": FORWARD_SPEED, "turnSpeed": TURN_SPEED}),
        g.comp("HumanoidMover", {"fullForwardSpeed": FORWARD_SPEED,
                                 "animator": g.ref("playerModel", "Animator")}),
        dict(g.comp("NavMeshAgent", {"speed": FORWARD_SPEED, "acceleration": 20,
                                     "angularSpeed": TURN_SPEED, "stoppingDistance": 0.3,
                                     "radius": RADIUS, "height": 1.8,
                                     "updateRotation": False}), enabled=False),
        dict(g.comp("AICharacterControl", {
            "agent": g.ref("player", "NavMeshAgent"),
            "character": g.ref("player", "HumanoidMover")}), enabled=False),
    ]
    children = [
        g.obj("Rig", id_="playerModel", comps=[
            g.comp("Animator", {"states": ["Idle", "IsWalking"]}),
            g.comp("AnimationHandler", {"animator": g.ref("playerModel", "Animator")}),
            g.comp("IKControl", {"animator": g.ref("playerModel", "Animator")}),
            g.comp("CharacterRig", {
                "animator": g.ref("playerModel", "Animator"), "walkSpeed": FORWARD_SPEED,
                "body": g.ref("playerBody"), "head": g.ref("playerHeadModel"),
                "leftArm": g.ref("playerArmL"), "rightArm": g.ref("playerArmR"),
                "leftLeg": g.ref("playerLegL"), "rightLeg": g.ref("playerLegR")}),
        ], children=body(g)),
        # Looks straight down from the hips.
        g.obj("GroundProbe", id_="groundProbe", pos=[0, 0.5, 0], rot=[90, 0, 0], comps=[
            g.comp("RayCaster", {"Orign": g.ref("groundProbe"), "RayLength": 1.0,
                                 "Interactable_Layers": 1 << LAYER_GROUND}),
        ]),
        g.obj("CoinPicker", tag="CoinPicker", layer=g.LAYER_PLAYER, comps=[
            g.comp("CapsuleCollider", {"isTrigger": True, "radius": 0.9, "height": 1.8,
                                       "center": [0, 0.9, 0]}),
        ]),
        g.obj("Head", id_="playerHead", pos=[0, 1.9, 0]),
    ]
    return comps, children


def start_position(layout):
    # Beside the box pile, where the production content puts a player of its own.
    places = {name: pos for _, name, pos in layout["furniture"]}
    x, _, z = places["BoxPallet"]
    return [x + 1.5, 0, z - 3.5]


def level(n, ctx):
    g = ctx["gen"]
    pos = start_position(ctx["layout"])
    carrying = next((m for m in g.EXTENSIONS if hasattr(m, "player")), None)
    p = carrying.player(g, pos) if carrying else g.obj("Player", id_="player", tag="Player",
                                                        layer=g.LAYER_PLAYER, pos=pos)
    comps, children = walking_parts(g)
    p.setdefault("components", []).extend(comps)
    p.setdefault("children", []).extend(children)
    ctx["player"] = p
    ctx["references"]["Player_Head_pos"] = g.ref("playerHead")
    return [p]
