import { useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { CHAVE_ULTIMO_EMAIL } from '../config';
import { CampoSenha } from '../CampoSenha';
import { traduzirErro } from '../erros';
import { Alerta, Botao, Campo } from '../kit';
import { LinkConta, MolduraConta } from './MolduraConta';
import { validarEntrada, type Erros } from './validacao';

function lerUltimoEmail(): string {
  try {
    return localStorage.getItem(CHAVE_ULTIMO_EMAIL) ?? '';
  } catch {
    return '';
  }
}

export function Entrar() {
  const navegar = useNavigate();
  const [lembrado] = useState(lerUltimoEmail);
  const [email, setEmail] = useState(lembrado);
  const [senha, setSenha] = useState('');
  const [erros, setErros] = useState<Erros<'email' | 'senha'>>({});
  const [erro, setErro] = useState('');
  const [entrando, setEntrando] = useState(false);

  async function enviar(e: FormEvent) {
    e.preventDefault();
    const achados = validarEntrada({ email, senha });
    setErros(achados);
    if (Object.keys(achados).length > 0) return;
    setErro('');
    setEntrando(true);
    const limpo = email.trim();
    try {
      // Loaded after the first screen; by the time someone has typed, it is there.
      const { backend } = await import('../backend');
      const { error } = await backend.auth.signInWithPassword({ email: limpo, password: senha });
      if (error) return setErro(traduzirErro(error));
      try {
        localStorage.setItem(CHAVE_ULTIMO_EMAIL, limpo);
      } catch {
        // Storage full or off: only the convenience is lost.
      }
      navegar('/painel', { replace: true });
    } catch (falha) {
      setErro(traduzirErro(falha));
    } finally {
      setEntrando(false);
    }
  }

  return (
    <MolduraConta
      titulo="Entrar"
      descricao="Acesso à bancada da sua loja"
      rodape={
        <>
          Ainda não tem conta?{' '}
          <LinkConta para="/cadastro">Criar agora</LinkConta>
        </>
      }
    >
      <form noValidate onSubmit={(e) => void enviar(e)} className="flex flex-col gap-4">
        <Campo
          rotulo="E-mail"
          type="email"
          autoComplete="email"
          autoFocus={!lembrado}
          value={email}
          onChange={(e) => setEmail(e.target.value)}
          erro={erros.email}
        />
        <div className="flex flex-col gap-1">
          <CampoSenha
            rotulo="Senha"
            autoComplete="current-password"
            autoFocus={!!lembrado}
            value={senha}
            onChange={(e) => setSenha(e.target.value)}
            erro={erros.senha}
          />
          <Link to="/recuperar-senha" className="self-end text-xs text-acento hover:underline">
            Esqueci minha senha
          </Link>
        </div>
        {erro && <Alerta tom="erro">{erro}</Alerta>}
        <Botao type="submit" variante="primario" disabled={entrando}>
          {entrando ? 'Entrando…' : 'Entrar'}
        </Botao>
      </form>
    </MolduraConta>
  );
}
