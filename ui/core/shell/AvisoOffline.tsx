import { useEffect, useState } from 'react';
import { TriangleAlert } from 'lucide-react';

export function AvisoOffline() {
  const [offline, setOffline] = useState(() => !navigator.onLine);
  useEffect(() => {
    const sair = () => setOffline(true);
    const voltar = () => setOffline(false);
    window.addEventListener('offline', sair);
    window.addEventListener('online', voltar);
    return () => {
      window.removeEventListener('offline', sair);
      window.removeEventListener('online', voltar);
    };
  }, []);
  if (!offline) return null;
  return (
    <div
      role="alert"
      className="sem-impressao fixed inset-x-0 top-0 z-50 flex items-center justify-center gap-2 border-b border-alerta/40 bg-alerta-fraco px-4 py-2 text-sm text-alerta"
    >
      <TriangleAlert aria-hidden className="size-4 shrink-0" />
      Sem conexão — o que você digitar agora não vai para o servidor até a rede voltar
    </div>
  );
}
