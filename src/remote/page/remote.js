'use strict';
// The console on a phone: each button sends its name over the socket; the board's picture comes
// back as JPEG whenever the board changes.
(() => {
  const state = document.getElementById('state');
  const canvas = document.getElementById('board');
  const routes = document.getElementById('routes');
  let socket = null;
  let pictures = 0;
  // When the last press was sent, acted on by the console and followed by a picture
  // (performance.now(), for the latency figures).
  const times = { pressed: 0, done: 0, picture: 0 };
  window.fareboardTimes = times;

  const send = (message) => {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
  };
  const askPicture = () => send({ width: Math.round(canvas.clientWidth * (window.devicePixelRatio || 1)) });

  const show = async (blob) => {
    const picture = await createImageBitmap(blob);
    canvas.width = picture.width;
    canvas.height = picture.height;
    canvas.getContext('2d').drawImage(picture, 0, 0);
    picture.close();
    pictures += 1;
    times.picture = performance.now();
    canvas.dataset.pictures = String(pictures);
  };

  const connect = () => {
    socket = new WebSocket('ws://' + location.host + '/socket');
    socket.binaryType = 'blob';
    socket.onopen = () => { state.textContent = '接続中'; askPicture(); };
    socket.onclose = () => { state.textContent = '切断されました。QR コードをもう一度読み取ってください。'; };
    socket.onmessage = (event) => {
      if (typeof event.data !== 'string') { show(event.data); return; }
      const message = JSON.parse(event.data);
      if (typeof message.done === 'string') {
        times.done = performance.now();
        state.textContent = message.taken ? '接続中' : '今は操作できません';
      }
      if (Array.isArray(message.routes)) {
        routes.length = 1;
        message.routes.forEach((label, index) => routes.add(new Option(label, String(index))));
      }
    };
  };

  document.querySelectorAll('button[data-press]').forEach((button) => {
    button.addEventListener('click', () => {
      times.pressed = performance.now();
      send({ press: button.dataset.press });
    });
  });
  routes.addEventListener('change', () => {
    if (routes.value !== '') send({ route: Number(routes.value) });
    routes.selectedIndex = 0;
  });
  let resized = null;
  window.addEventListener('resize', () => { clearTimeout(resized); resized = setTimeout(askPicture, 200); });
  connect();
})();
