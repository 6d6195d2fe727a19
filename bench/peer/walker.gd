# A character that walks from one random point of the floor to the next along paths that the
# navigation mesh gives, as a customer or a helper does.
extends KinematicBody

var nav: Navigation
var rng := RandomNumberGenerator.new()
var half := 20.0
var speed := 2.5
var path := PoolVector3Array()
var next := 0
var walks := 0

func _physics_process(_delta):
	if next >= path.size():
		var goal := Vector3(rng.randf_range(-half, half), 0, rng.randf_range(-half, half))
		path = nav.get_simple_path(global_transform.origin, goal)
		next = 0
		walks += 1
		return
	var to: Vector3 = path[next] - global_transform.origin
	to.y = 0
	if to.length() < 0.2:
		next += 1
		return
	move_and_slide(to.normalized() * speed, Vector3.UP)
