# Builds the equivalent of Bunhouse's busiest scene and steps it for a fixed number of frames:
#   BENCH_COLLIDERS solid colliders and BENCH_TRIGGERS triggers (areas whose enter and exit
#   signals are handled), BENCH_WALKERS characters walking navigation-mesh paths, BENCH_TWEENS
#   looping out-quad tweens, and plain nodes up to BENCH_OBJECTS nodes in all; then
#   BENCH_WARMUP + BENCH_FRAMES frames (run with --fixed-fps 60, so each is 1/60 s of game time)
#   and quits, printing one JSON line. The sizes come from the environment so that the runner
#   can pass the counts the game's own run reports.
extends Spatial

const HALF := 20.0  # the floor is 40 m x 40 m

var frames := 0
var warmup := 0
var target := 0
var frame := 0
var entered := 0
var walkers := []

func env_int(name: String, fallback: int) -> int:
	var v := OS.get_environment(name)
	return int(v) if v != "" else fallback

func _ready():
	warmup = env_int("BENCH_WARMUP", 600)
	frames = env_int("BENCH_FRAMES", 3600)
	target = warmup + frames
	var colliders := env_int("BENCH_COLLIDERS", 300)
	var triggers := env_int("BENCH_TRIGGERS", 150)
	var walker_count := env_int("BENCH_WALKERS", 40)
	var tweens := env_int("BENCH_TWEENS", 1000)
	var objects := env_int("BENCH_OBJECTS", 3000)
	var rng := RandomNumberGenerator.new()
	rng.seed = 7

	# The floor: a navigation mesh made from a subdivided plane, and a solid floor body.
	var nav := Navigation.new()
	add_child(nav)
	var plane := PlaneMesh.new()
	plane.size = Vector2(2 * HALF, 2 * HALF)
	plane.subdivide_width = 16
	plane.subdivide_depth = 16
	var navmesh := NavigationMesh.new()
	navmesh.create_from_mesh(plane)
	var nmi := NavigationMeshInstance.new()
	nmi.navmesh = navmesh
	nav.add_child(nmi)
	var floor_body := StaticBody.new()
	var floor_shape := CollisionShape.new()
	var floor_box := BoxShape.new()
	floor_box.extents = Vector3(HALF, 0.5, HALF)
	floor_shape.shape = floor_box
	floor_shape.translation = Vector3(0, -0.5, 0)
	floor_body.add_child(floor_shape)
	add_child(floor_body)

	# Solid colliders (counters, walls, shelves) above the walkers' heads, so that they sit in the
	# broad phase without stopping anyone, as the stations' colliders do off the walkways.
	var box := BoxShape.new()
	box.extents = Vector3(0.4, 0.4, 0.4)
	for i in range(colliders):
		var body := StaticBody.new()
		var shape := CollisionShape.new()
		shape.shape = box
		body.add_child(shape)
		body.translation = Vector3(rng.randf_range(-HALF, HALF), 3.0, rng.randf_range(-HALF, HALF))
		add_child(body)

	# Triggers on the floor (pads, seats, hand-over zones): the walkers cross them.
	var pad := BoxShape.new()
	pad.extents = Vector3(0.75, 1.0, 0.75)
	for i in range(triggers):
		var area := Area.new()
		var shape := CollisionShape.new()
		shape.shape = pad
		area.add_child(shape)
		area.translation = Vector3(rng.randf_range(-HALF, HALF), 1.0, rng.randf_range(-HALF, HALF))
		area.connect("body_entered", self, "_on_enter")
		area.connect("body_exited", self, "_on_exit")
		add_child(area)

	# The walkers: capsule bodies following paths.
	var capsule := CapsuleShape.new()
	capsule.radius = 0.3
	capsule.height = 1.2
	var walker_script = load("res://walker.gd")
	for i in range(walker_count):
		var w := KinematicBody.new()
		w.set_script(walker_script)
		var shape := CollisionShape.new()
		shape.shape = capsule
		shape.rotation_degrees = Vector3(90, 0, 0)
		shape.translation = Vector3(0, 0.9, 0)
		w.add_child(shape)
		w.nav = nav
		w.rng.seed = 100 + i
		w.half = HALF - 1
		w.translation = Vector3(rng.randf_range(-HALF + 1, HALF - 1), 0.05, rng.randf_range(-HALF + 1, HALF - 1))
		add_child(w)
		walkers.append(w)

	# The tweens: looping out-quad moves of their own objects (coins, pop-ups, items in flight),
	# a hundred to a Tween node.
	var tween: Tween = null
	for i in range(tweens):
		if i % 100 == 0:
			tween = Tween.new()
			tween.repeat = true
			add_child(tween)
		var o := Spatial.new()
		o.translation = Vector3(i % 40 - 20, 2, i / 40 - 20)
		add_child(o)
		var d := 1.0 + (i % 7) * 0.25
		tween.interpolate_property(o, "translation", o.translation, o.translation + Vector3(0, 1, 0), d, Tween.TRANS_QUAD, Tween.EASE_OUT)
	for child in get_children():
		if child is Tween:
			child.start()

	# Plain nodes for the rest of the scene's objects (models, anchors, empty parents).
	var made := count_nodes(self)
	var holder := Spatial.new()
	add_child(holder)
	for i in range(max(0, objects - made - 1)):
		holder.add_child(Spatial.new())

func count_nodes(n: Node) -> int:
	var c := 1
	for child in n.get_children():
		c += count_nodes(child)
	return c

func _on_enter(_body):
	entered += 1

func _on_exit(_body):
	entered += 0

func _process(_delta):
	frame += 1
	if frame == target:
		var walks := 0
		for w in walkers:
			walks += w.walks
		print("{\"bench\":\"godot3\",\"frames\":%d,\"warmup\":%d,\"nodes\":%d,\"entered\":%d,\"walks\":%d}" % [frames, warmup, count_nodes(self), entered, walks])
		get_tree().quit()
