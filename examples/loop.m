%File : loop.m    Date : 12-21-2026    Time : 10:00:00
%Loaded from file : loop.zem

nam1 = 'G';
n1 = 1;
d1 = [1 1];

nblocks =  1;
dio=[...
    0
];
Tin=[...
    1
];
Tout=[...
    1
];
iu = [ 1];
iy = [ 1];
q=[
    1  -1
];
zebbuild

