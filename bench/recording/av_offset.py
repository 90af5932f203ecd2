#!/usr/bin/env python3
"""Sound against pictures in a recorded ride, on the file's own time stamps (what a player
shows): for each chime that record_ride_driver noted (chime_ms), the sound's start in the file,
and the first picture after that step that changes (the new stop), each at its time stamp.
Prints each pair and the spread of picture minus sound, in milliseconds.

    python3 bench/recording/av_offset.py /tmp/ride.mp4 driver-output.txt [fps]
"""
import struct
import subprocess
import sys

path, notes = sys.argv[1], sys.argv[2]
fps = int(sys.argv[3]) if len(sys.argv) > 3 else 30
lines = [line.split() for line in open(notes) if len(line.split()) == 2]
steps = [int(v) for k, v in lines if k == 'step_ms']
chimes = [int(v) for k, v in lines if k == 'chime_ms']


def times(stream):
    out = subprocess.run(['ffprobe', '-v', 'error', '-select_streams', stream, '-show_entries',
                          'frame=pts_time', '-of', 'csv=p=0', path],
                         capture_output=True, check=True, text=True).stdout
    return [float(line.split(",")[0]) for line in out.split()]


raw = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-vn', '-ac', '1', '-ar', '48000',
                      '-f', 'f32le', 'pipe:1'], capture_output=True, check=True).stdout
sound = struct.unpack('<%df' % (len(raw) // 4), raw)
sound_start = times('a')[0] * 1000.0  # the first decoded sample's time, ms
W, H = 192, 108
# passthrough: one decoded picture per picture in the file, none doubled at the start.
video = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-vf', 'scale=%d:%d' % (W, H),
                        '-fps_mode', 'passthrough', '-f', 'rawvideo', '-pix_fmt', 'gray', 'pipe:1'],
                       capture_output=True, check=True).stdout
size = W * H
pictures = [video[i * size:(i + 1) * size] for i in range(len(video) // size)]
stamps = [t * 1000.0 for t in times('v')]


def change(i):
    return sum(abs(a - b) for a, b in zip(pictures[i - 1], pictures[i])) / size


offsets = []
for chime in chimes:
    step = max(s for s in steps if s <= chime)
    if step * fps // 1000 + 5 >= len(pictures):
        continue  # a step at the very end: no picture after it to look at
    first = next(i for i in range(max(0, int((chime - 300 - sound_start) * 48)), len(sound))
                 if abs(sound[i]) > 0.05)
    heard = sound_start + first / 48.0
    near = range(max(1, step * fps // 1000 - 2), min(len(pictures), step * fps // 1000 + 5))
    shown = max(near, key=change)
    offset = stamps[shown] - heard
    offsets.append(offset)
    print('step %6d ms  sound %9.1f ms  picture %5d (%9.1f ms)  picture - sound %+6.1f ms'
          % (step, heard, shown, stamps[shown], offset))
print('picture - sound: min %+.1f  max %+.1f  mean %+.1f ms over %d chimes'
      % (min(offsets), max(offsets), sum(offsets) / len(offsets), len(offsets)))
