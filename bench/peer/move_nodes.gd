# The peer engine's side of UpdateDispatch/Peer: 10,000 nodes, each with a script whose _process
# moves it a step along x, the same body as our Ticker's update(). Run headless with fixed frames:
#   godot3-server --fixed-fps 60 --script bench/peer/move_nodes.gd
# After 120 warm-up frames it times 600 whole frames and prints "ns_per_node N".
extends SceneTree

const NODES = 10000
const WARM_UP = 120
const MEASURED = 600

var frames = 0
var started = 0


func _init():
	var mover = GDScript.new()
	mover.source_code = "extends Spatial\nfunc _process(_delta):\n\ttranslate(Vector3(0.01, 0, 0))\n"
	mover.reload()
	for i in range(NODES):
		var node = Spatial.new()
		node.set_script(mover)
		get_root().add_child(node)


func _idle(_delta):
	frames += 1
	if frames == WARM_UP:
		started = OS.get_ticks_usec()
	elif frames == WARM_UP + MEASURED:
		var elapsed = OS.get_ticks_usec() - started
		print("ns_per_node %f" % (elapsed * 1000.0 / MEASURED / NODES))
		var moved = get_root().get_child(0).translation.x
		print("moved %f" % moved)
		quit()
	return false
