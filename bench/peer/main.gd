# Quits once the first frame has been drawn (windowed), or after the first frame's update
# when nothing draws (the server build), so a run measures start-up to a first frame.
extends Node2D

func _ready():
	VisualServer.connect("frame_post_draw", self, "_drawn")

func _drawn():
	get_tree().quit()

func _process(_delta):
	if Engine.get_idle_frames() > 1:
		get_tree().quit()
