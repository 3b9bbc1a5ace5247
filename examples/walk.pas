{ A walk through the level with collision, in Free Pascal.

  The camera walks forward a fixed step each frame; the level's collision
  makes it slide along walls and stand on the floor, and it turns a quarter
  when a wall stops it. Escape or closing the window ends it.

      fpc -Fubuild/pascal -Flbuild -k-rpath -kbuild examples/walk.pas
      examples/walk                                 (from a folder with Media/)

  With VORNIX_EXAMPLE_FRAMES=N it draws N frames, saves VORNIX_EXAMPLE_SHOT
  (walk.png by default) and ends. }
program walk;

{$mode objfpc}{$H+}

uses vornix, sysutils, math;

const
  STEP = 4.0;                     { world units a frame }
  RX = 30.0; RY = 50.0; RZ = 30.0; { the walker's ellipsoid }
  GRAVITY = 3.0;                  { world units a frame, downwards }

var
  frames, drawn: Integer;
  mesh: MeshHandle;
  level, camera, hit: NodeHandle;
  selector: SelectorHandle;
  position, moved: Vec3;
  heading, a: Single;
  escape: Boolean;
  event: PKeyEventRecord;
  shot: String;

procedure Quit;
begin
  WriteLn(StdErr, 'walk: ', GetLastError);
  Halt(1);
end;

begin
  frames := StrToIntDef(GetEnvironmentVariable('VORNIX_EXAMPLE_FRAMES'), 0);
  if StartEngine(800, 600, 32, 0, 0, 0, 0) = 0 then Quit;
  OpenZipFile('Media/map-20kdm2.pk3', 1, 1);
  mesh := LoadMesh('20kdm2.bsp');
  if IsNull(mesh) then Quit;
  level := CreateOctreeObject(mesh);
  selector := CreateOctreeCollisionStatic(mesh, level);

  position := MakeVec3(1750, 149, 1369);
  heading := 0;                   { degrees about Y, 0 along +X }
  camera := CreateCamera(position.X, position.Y, position.Z, position.X + 1, position.Y, position.Z);

  drawn := 0;
  while EngineRunning <> 0 do
  begin
    escape := False;
    while KeyEventAvailable <> 0 do
    begin
      event := ReadKeyEvent;
      if (event^.KeyCode = VX_KEY_ESCAPE) and (event^.Pressed <> 0) then escape := True;
    end;
    if escape then Break;

    a := DegToRad(heading);
    RaycastEllipsoidFloats(selector, position.X, position.Y, position.Z, RX, RY, RZ,
                           Cos(a) * STEP, -GRAVITY, Sin(a) * STEP, @moved, @hit);
    if Hypot(moved.X - position.X, moved.Z - position.Z) < STEP / 2 then
      heading := heading + 90;    { a wall: turn a quarter }
    position := moved;
    a := DegToRad(heading);
    SetCameraPosition(camera, position.X, position.Y, position.Z);
    SetCameraTarget(camera, position.X + Cos(a) * 100, position.Y, position.Z + Sin(a) * 100);

    BeginScene(40, 60, 90);
    DrawScene;
    EndScene;
    SetWindowTitle(UnicodeString(Format('Vornix walk (Pascal) - %d fps', [GetFps])));
    Inc(drawn);
    if (frames > 0) and (drawn = frames) then
    begin
      shot := GetEnvironmentVariable('VORNIX_EXAMPLE_SHOT');
      if shot = '' then shot := 'walk.png';
      if SaveScreenShot(PAnsiChar(shot)) = 0 then Quit;
      Break;
    end;
  end;
  StopEngine;
end.
