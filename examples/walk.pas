{ walk, in Free Pascal: examples/walk.c's walk through a level, with
  collision, through the Pascal unit; frame for frame the same walk. The
  arrow keys walk and turn; Escape or closing the window ends it.

      cd build && fpc -Fubindings/pascal -Fl. -k-rpath -k. -FE. ../examples/walk.pas && ./walk

  With VORNIX_EXAMPLE_FRAMES=N it draws exactly N frames, saves the last to
  VORNIX_EXAMPLE_SHOT (or walk.png) and ends. }
program walk;

{$mode objfpc}{$H+}

uses vornix, sysutils, math;

var
  frames, frame, status: Integer;
  font: FontHandle;
  mesh: MeshHandle;
  level, camera: NodeHandle;
  walls: SelectorHandle;
  at: Vec3;
  heading, step, turn: Single;
  shot: AnsiString;

procedure Fail(const what: String);
begin
  WriteLn(StdErr, 'walk: ', what, ': ', GetErrorText, ' (is Media/ in the working directory?)');
  StopEngine;
  Halt(1);
end;

begin
  frames := Max(0, StrToIntDef(GetEnvironmentVariable('VORNIX_EXAMPLE_FRAMES'), 0));
  { No vertical sync when drawing a set number of frames: there is no one to watch them. }
  if not StartEngine(512, 384, 32, 0, 0, 0, Ord(frames = 0)) then
  begin
    WriteLn(StdErr, 'walk: could not open a window: ', GetErrorText);
    Halt(1);
  end;
  font := LoadBitmapFont('Media/Arial.bmp');

  { The level lies in a zip archive: mount it, then load by name. }
  OpenZipFile('Media/map-20kdm2.pk3', 1, 1);
  mesh := LoadMesh('20kdm2.bsp');
  if IsNull(font) or IsNull(mesh) then Fail('cannot load the font or the level');
  level := CreateOctreeObject(mesh);
  { The level's triangles, for the collision response. }
  walls := CreateOctreeCollisionStatic(mesh, level);
  if IsNull(level) or IsNull(walls) then Fail('cannot make the level''s object or its selector');

  { The walker's eyes, looking along -X; its body an ellipsoid 30 wide and 50
    high whose centre lies 30 below the eyes, pulled down by 800 units per
    second per second. }
  heading := 270;                  { degrees: 0 looks along +Z, 90 along +X }
  camera := CreateCamera(1750, 149, 1369, 1749, 149, 1369);
  if not AddCollisionResponse(camera, walls, 30, 50, 30, 800, 30) then
    Fail('cannot give the camera a collision response');

  frame := 0;
  while not ((frames > 0) and (frame >= frames)) and EngineRunning and not KeyDown(VX_KEY_ESCAPE) do
  begin
    Inc(frame);
    { What the walker wants this frame: turn (degrees) and step (world
      units), a fixed amount per frame, along its own axes. }
    step := 0;
    turn := 0;
    if KeyDown(VX_KEY_UP) then step := 6;
    if KeyDown(VX_KEY_DOWN) then step := -6;
    if KeyDown(VX_KEY_LEFT) then turn := -2;
    if KeyDown(VX_KEY_RIGHT) then turn := 2;
    if frames > 0 then { walking by itself }
    begin
      step := 6;
      turn := 0.5;
    end;
    heading := heading + turn;
    TurnObject(camera, 0, turn, 0);
    MoveObject(camera, 0, 0, step);

    BeginScene(166, 235, 255);
    DrawScene; { the response moves the camera as the scene is drawn }
    ObjectPositionVector(camera, @at);
    Draw2DText(font, UnicodeString(Format('at %.0f, %.0f, %.0f facing %.0f degrees',
               [at.X, at.Y, at.Z, FMod(heading, 360)])), 10, 10, 500, 30);
    Draw2DText(font, 'arrow keys: walk and turn', 10, 30, 500, 50);
    EndScene;
    SetWindowTitle(UnicodeString(Format('Vornix Engine - walk (Pascal), %d fps', [GetFps])));
  end;

  status := 0;
  if frames > 0 then
  begin
    shot := GetEnvironmentVariable('VORNIX_EXAMPLE_SHOT');
    if shot = '' then shot := 'walk.png';
    if frame < frames then
    begin
      WriteLn(StdErr, 'walk: the window closed after ', frame, ' of ', frames, ' frames');
      status := 1;
    end
    else if not SaveScreenShot(PAnsiChar(shot)) then
    begin
      WriteLn(StdErr, 'walk: could not save ', shot, ': ', GetErrorText);
      status := 1;
    end
    else
      WriteLn('walk: ', frames, ' frames drawn, the last saved to ', shot);
  end;
  StopEngine;
  Halt(status);
end.
