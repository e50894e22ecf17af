[size]
size=2

[item_0]
name=a.wav
friendly-name=First
total=48000
part_0\start=0
part_0\end=24000

[item_1]
name=/abs/b.wav
total=96000
