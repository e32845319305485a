% ZEBBUILD  Builds the state-space model of a block diagram exported by ZEBEDIT.
%
% The .m file that ZEBEDIT's "B" command writes defines, for the blocks
% b = 1..nblocks, their names nam<b> and transfer functions n<b>/d<b>, and
% the interconnection:
%   dio   direct feed-through, system inputs to system outputs (ny x nu)
%   Tin   system inputs into the input-fed blocks, one row per block in iu
%   Tout  blocks iy into the system outputs, one column per block in iy
%   iu    block numbers of the input-fed blocks
%   iy    block numbers of the output-feeding blocks
%   q     one row per block with an input: the block number, then the signed
%         numbers of the blocks feeding it (-k: block k enters with sign -),
%         zeros filling the row
% and ends by running this script. With the blocks' outputs y and inputs v,
%   v = Q*y + Bin*u,   ysys = Cout*y + dio*u,
% where Q comes from q, Bin from Tin and iu, Cout from Tout and iy.
%
% It leaves in the workspace the model of the whole diagram from the system
% inputs u to the system outputs ysys:
%   a, b, c, d   state-space matrices (states: those of the blocks in order)
%   sys          the same as a state-space object (needs the control package
%                in Octave, which is loaded here; in MATLAB the Control System
%                Toolbox), or [] when no such package is available
% Blocks must be proper (numerator degree not above denominator degree).

if exist('OCTAVE_VERSION', 'builtin')
  try
    pkg load control
  catch
    warning('zebbuild: the Octave control package could not be loaded; sys is left empty');
  end
end

% --- the variables must be there and fit together ----------------------------
for zb_name = {'nblocks', 'dio', 'Tin', 'Tout', 'iu', 'iy', 'q'}
  if ~exist(zb_name{1}, 'var')
    error('zebbuild: variable %s is missing; run the script that ZEBEDIT exported', zb_name{1});
  end
end
clear zb_name
if ~isnumeric(nblocks) || ~isscalar(nblocks) || nblocks < 0 || nblocks ~= fix(nblocks)
  error('zebbuild: nblocks must be a whole number of blocks, 0 or more');
end
for zb_m = {'dio', 'Tin', 'Tout', 'iu', 'iy', 'q'}
  zb_v = eval(zb_m{1});
  if ~isnumeric(zb_v) || any(~isfinite(zb_v(:))) || any(zb_v(:) ~= fix(zb_v(:)))
    error('zebbuild: %s must hold whole numbers only', zb_m{1});
  end
end
clear zb_m zb_v

% Matrices with no rows or no columns are written as [], so their sizes are
% taken from whichever matrix still shows them.
zb_nu = max(size(dio, 2), size(Tin, 2));
zb_ny = max(size(dio, 1), size(Tout, 1));
if isempty(dio), dio = zeros(zb_ny, zb_nu); end
if isempty(Tin), Tin = zeros(numel(iu), zb_nu); end
if isempty(Tout), Tout = zeros(zb_ny, numel(iy)); end
if isempty(q), q = zeros(0, 1); end
if ~isequal(size(dio), [zb_ny zb_nu])
  error('zebbuild: dio is %dx%d, but there are %d outputs and %d inputs', ...
        size(dio, 1), size(dio, 2), zb_ny, zb_nu);
end
if ~isequal(size(Tin), [numel(iu) zb_nu])
  error('zebbuild: Tin is %dx%d, but iu names %d blocks and there are %d inputs', ...
        size(Tin, 1), size(Tin, 2), numel(iu), zb_nu);
end
if ~isequal(size(Tout), [zb_ny numel(iy)])
  error('zebbuild: Tout is %dx%d, but there are %d outputs and iy names %d blocks', ...
        size(Tout, 1), size(Tout, 2), zb_ny, numel(iy));
end
zb_blocklists = {iu, 'iu'; iy, 'iy'; q(:, 1), 'the first column of q'};
for zb_k = 1:3
  zb_l = zb_blocklists{zb_k, 1};
  if any(zb_l(:) < 1 | zb_l(:) > nblocks)
    error('zebbuild: %s names a block outside 1..%d', zb_blocklists{zb_k, 2}, nblocks);
  end
  if numel(unique(zb_l(:))) ~= numel(zb_l)
    error('zebbuild: %s names a block twice', zb_blocklists{zb_k, 2});
  end
end
clear zb_blocklists zb_k zb_l
if any(abs(reshape(q(:, 2:end), 1, [])) > nblocks)
  error('zebbuild: q names a source block outside 1..%d', nblocks);
end

% --- the blocks, appended: x' = A x + B v, y = C x + D v ---------------------
zb_A = zeros(0); zb_B = zeros(0, nblocks); zb_C = zeros(nblocks, 0); zb_D = zeros(nblocks);
for zb_b = 1:nblocks
  zb_vars = {sprintf('nam%d', zb_b), sprintf('n%d', zb_b), sprintf('d%d', zb_b)};
  for zb_k = 1:3
    if ~exist(zb_vars{zb_k}, 'var')
      error('zebbuild: variable %s of block %d is missing', zb_vars{zb_k}, zb_b);
    end
  end
  zb_title = eval(zb_vars{1});
  zb_num = eval(zb_vars{2});
  zb_den = eval(zb_vars{3});
  zb_what = sprintf('block %d (''%s'')', zb_b, zb_title);
  if ~isnumeric(zb_num) || ~isnumeric(zb_den) || ~isvector(zb_num) || ~isvector(zb_den) ...
     || any(~isfinite([zb_num(:); zb_den(:)]))
    error('zebbuild: %s: Num and Den must be vectors of numbers', zb_what);
  end
  zb_num = reshape(double(zb_num), 1, []);
  zb_den = reshape(double(zb_den), 1, []);
  % Leading zeros do not count towards the degree.
  zb_num = zb_num(find(zb_num ~= 0, 1):end);
  zb_den = zb_den(find(zb_den ~= 0, 1):end);
  if isempty(zb_den)
    error('zebbuild: %s: the denominator is zero', zb_what);
  end
  if isempty(zb_num), zb_num = 0; end
  zb_n = numel(zb_den) - 1;
  if numel(zb_num) > numel(zb_den)
    error('zebbuild: %s is improper: the numerator degree %d exceeds the denominator degree %d', ...
          zb_what, numel(zb_num) - 1, zb_n);
  end
  % Controllable canonical form of num/den.
  zb_num = [zeros(1, zb_n + 1 - numel(zb_num)), zb_num] / zb_den(1);
  zb_den = zb_den / zb_den(1);
  if zb_n > 0
    zb_a = [-zb_den(2:end); eye(zb_n - 1, zb_n)];
    zb_bb = [1; zeros(zb_n - 1, 1)];
    zb_c = zb_num(2:end) - zb_num(1) * zb_den(2:end);
  else
    zb_a = zeros(0); zb_bb = zeros(0, 1); zb_c = zeros(1, 0);
  end
  zb_A = blkdiag(zb_A, zb_a);
  zb_B = [zb_B; zeros(zb_n, nblocks)];
  zb_B(end - zb_n + 1:end, zb_b) = zb_bb;
  zb_C = [zb_C, zeros(nblocks, zb_n)];
  zb_C(zb_b, end - zb_n + 1:end) = zb_c;
  zb_D(zb_b, zb_b) = zb_num(1);
end
clear zb_vars zb_title zb_num zb_den zb_what zb_n zb_a zb_bb zb_c zb_b zb_k

% --- the interconnection --------------------------------------------------------
zb_Q = zeros(nblocks);
for zb_r = 1:size(q, 1)
  for zb_k = q(zb_r, 2:end)
    if zb_k ~= 0
      zb_Q(q(zb_r, 1), abs(zb_k)) = zb_Q(q(zb_r, 1), abs(zb_k)) + sign(zb_k);
    end
  end
end
zb_Bin = zeros(nblocks, zb_nu);
zb_Bin(iu, :) = Tin;
zb_Cout = zeros(zb_ny, nblocks);
zb_Cout(:, iy) = Tout;

% y = C x + D (Q y + Bin u): a feed-through loop must be solvable for y.
zb_L = eye(nblocks) - zb_D * zb_Q;
if rcond(zb_L) < 1e-12
  error('zebbuild: the blocks form a loop without dynamics that has no solution (algebraic loop)');
end
zb_M = zb_L \ eye(nblocks);
a = zb_A + zb_B * zb_Q * zb_M * zb_C;
b = zb_B * (zb_Q * zb_M * zb_D + eye(nblocks)) * zb_Bin;
c = zb_Cout * zb_M * zb_C;
d = zb_Cout * zb_M * zb_D * zb_Bin + dio;
if isempty(a), a = zeros(0); end
b = reshape(b, size(a, 1), zb_nu);
c = reshape(c, zb_ny, size(a, 1));
clear zb_A zb_B zb_C zb_D zb_Q zb_Bin zb_Cout zb_L zb_M zb_r zb_k zb_nu zb_ny

if exist('ss')
  sys = ss(a, b, c, d);
else
  sys = [];
end
